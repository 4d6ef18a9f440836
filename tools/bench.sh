#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and prints every benchmark figure: the leading-number rule
# and the poll loop per call; the inputs' exports (CSV, VCD) in MB and samples a second; then,
# on Qt's offscreen platform and on a real X server (Xvfb),
# the burst rate with nothing and with 50 MB held, and for the running program at the
# 115200-baud line rate the share of one core and the click latency (the median of RUNS runs
# of SECONDS_PER_RUN seconds each; defaults 3 and 10), the counter again in turns with the
# inputs window open and following (at 10 samples a pixel, and with the whole hold in view)
# and what the window adds, and the memory per held byte; then with
# HOLD_GB gigabytes held (default 8; 0 leaves it out) the memory, the keys to the ends, a save
# beside cp, and the line rate; and the inputs window's frames, cursor and hover updates and
# opening with INPUTS_VIEW_SAMPLES held (default 1000000000, and a tenth of it with an edge in
# every column; 0 leaves it out).
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing_packages xvfb xauth
export RUNS=${RUNS:-3} SECONDS_PER_RUN=${SECONDS_PER_RUN:-10} HOLD_GB=${HOLD_GB:-8}
export INPUTS_VIEW_SAMPLES=${INPUTS_VIEW_SAMPLES:-1000000000}
setup_build "$REPO_ROOT/build"
export BIN="$REPO_ROOT/build/bin"

# The runs of one scenario, then the median of each figure over them.
whole_program() {
    local platform=$1 scenario=$2
    for _ in $(seq "$RUNS"); do
        QT_QPA_PLATFORM=$platform "$BIN/line_rate_bench" "$scenario" "$SECONDS_PER_RUN" 2>/dev/null
    done | awk -v name="$scenario on $platform" '
        function value(key,   i) { for (i = 1; i <= NF; i++) if (index($i, key "=") == 1) return substr($i, length(key) + 2) + 0 }
        function median(a, n,   i, j, t) {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return a[int((n + 1) / 2)]
        }
        { print "  " $0; cpu[NR] = value("cpu_percent"); click[NR] = value("click_median_ms"); worst[NR] = value("click_max_ms") }
        END { printf "MEDIAN %s: %.2f %% of one core, click handled after %.2f ms (median), %.2f ms at most\n",
              name, median(cpu, NR), median(click, NR), median(worst, NR) }'
}

# The counter without and with the inputs window, in turns (the machine's load changes from run
# to run), then each one's median and what the window adds to the one without it.
inputs_window_share() {
    local platform=$1
    for _ in $(seq "$RUNS"); do
        for scenario in counter counter+inputs counter+whole; do
            QT_QPA_PLATFORM=$platform "$BIN/line_rate_bench" "$scenario" "$SECONDS_PER_RUN" 2>/dev/null
        done
    done | awk -v platform="$platform" '
        function median(a, n,   i, j, t) {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return a[int((n + 1) / 2)]
        }
        {
            print "  " $0
            for (i = 1; i <= NF; i++) if (index($i, "cpu_percent=") == 1) cpu[$1, ++runs[$1]] = substr($i, 13) + 0
        }
        END {
            for (s in runs) { n = runs[s]; for (i = 1; i <= n; i++) v[i] = cpu[s, i]; m[s] = median(v, n) }
            printf "MEDIAN counter on %s: %.2f %% of one core\n", platform, m["counter"]
            split("counter+inputs counter+whole", shown, " ")
            for (k = 1; k <= 2; k++)
                printf "MEDIAN %s on %s: %.2f %% of one core, +%.2f %% for the inputs window (target <= +0.3 %%)\n",
                       shown[k], platform, m[shown[k]], m[shown[k]] - m["counter"]
        }'
}

platform_figures() {
    local platform=$1
    echo "== $platform: one tick absorbing 2 MB of short lines"
    QT_QPA_PLATFORM=$platform "$BIN/burst_bench" 2>/dev/null | tail -n 1
    echo "== $platform: the running program at the 115200-baud line rate"
    for scenario in idle empty values counter held no-cr; do whole_program "$platform" "$scenario"; done
    echo "== $platform: the inputs window open and following, in turns with the counter"
    inputs_window_share "$platform"
    echo "== $platform: memory"
    QT_QPA_PLATFORM=$platform "$BIN/line_rate_bench" memory 2>/dev/null
    if [ "$INPUTS_VIEW_SAMPLES" -gt 0 ]; then
        echo "== $platform: the inputs window with $INPUTS_VIEW_SAMPLES samples held, then a tenth with every edge"
        QT_QPA_PLATFORM=$platform "$BIN/inputs_view_bench" "$INPUTS_VIEW_SAMPLES" 2>/dev/null
        QT_QPA_PLATFORM=$platform "$BIN/inputs_view_bench" $((INPUTS_VIEW_SAMPLES / 10)) edges 2>/dev/null
    fi
    if [ "$HOLD_GB" -gt 0 ]; then
        echo "== $platform: $HOLD_GB GB held (needs three times that free in the build folder)"
        (cd "$REPO_ROOT/build" &&
            QT_QPA_PLATFORM=$platform "$BIN/large_hold_bench" "$HOLD_GB" "$SECONDS_PER_RUN" 2>/dev/null)
    fi
}

if [ "${1:-}" = --xcb-only ]; then
    platform_figures xcb
    exit
fi
echo "== the leading-number rule and the poll loop, per call"
"$BIN/reading_bench" --benchmark_min_time=0.5
echo "== the eight inputs' model with INPUTS_LINES lines held (default 1e9; 0 leaves it out)"
[ "${INPUTS_LINES:-1e9}" = 0 ] || "$BIN/inputs_bench" "${INPUTS_LINES:-1e9}"
echo "== the inputs' exports: CSV and VCD rates, medians of RUNS runs"
"$BIN/export_bench" --benchmark_repetitions="$RUNS" --benchmark_report_aggregates_only=true
platform_figures offscreen
if [ -n "${DISPLAY:-}" ]; then
    platform_figures xcb
else
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" --xcb-only
fi
