#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing_packages
setup_build "$REPO_ROOT/build"
exec "$REPO_ROOT/build/bin/cd4021-reader"
