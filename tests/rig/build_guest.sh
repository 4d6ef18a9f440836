#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the rig's Linux guest into CACHE_DIR: Debian's own kernel (fetched with apt-get download
# and unpacked, not installed) and a tiny initramfs with busybox, the guest program, librs232.so,
# the libraries they need and the kernel modules for the USB serial adapter. Both are reused
# while their inputs are unchanged. Prints KERNEL=<path> and INITRD=<path>.
#
#   build_guest.sh CACHE_DIR GUEST_PROGRAM LIBRS232
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/setup.sh"
install_missing_packages qemu-system-x86 busybox-static cpio >&2
cache=$1 guest=$2 library=$3
mkdir -p "$cache"

# The kernel: the version that linux-image-amd64 names today.
version_package() { apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-[0-9]/ { print $2; exit }'; }
package=$(version_package)
if [ -z "$package" ]; then
    sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update >&2
    package=$(version_package)
fi
[ -n "$package" ] || { echo "no linux-image-amd64 package known to apt" >&2; exit 1; }
kernel_tree="$cache/$package"
if [ ! -f "$kernel_tree/done" ]; then
    rm -rf "$kernel_tree" && mkdir -p "$kernel_tree"
    (cd "$kernel_tree" && apt-get download "$package" >&2 && dpkg-deb -x ./*.deb root && rm ./*.deb)
    touch "$kernel_tree/done"
fi
release=$(ls "$kernel_tree/root/lib/modules")
modules="$kernel_tree/root/lib/modules/$release/kernel/drivers/usb"
# In the order they load: the USB core, the UHCI host controller, the FTDI serial driver.
module_files=("$modules/common/usb-common.ko" "$modules/core/usbcore.ko" "$modules/host/uhci-hcd.ko"
              "$modules/serial/usbserial.ko" "$modules/serial/ftdi_sio.ko")

inputs=$(cat "$guest" "$library" "${module_files[@]}" "${BASH_SOURCE[0]}" /bin/busybox | sha256sum | cut -c1-16)
initrd="$cache/initrd-$inputs.cpio.gz"
if [ ! -f "$initrd" ]; then
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    mkdir -p "$root"/{bin,dev,proc,sys,lib,modules}
    cp /bin/busybox "$root/bin/"
    cp "$guest" "$root/bin/guest_check"
    cp "$library" "$root/lib/"
    for object in "$guest" "$library"; do
        for needed in $(ldd "$object" | grep -o '/[^ ]*'); do
            mkdir -p "$root$(dirname "$needed")"
            cp -L "$needed" "$root$needed"
        done
    done
    cp "${module_files[@]}" "$root/modules/"
    cat >"$root/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for module in usb-common usbcore uhci-hcd usbserial ftdi_sio; do insmod /modules/$module.ko; done
stty -F /dev/ttyS0 raw -echo
# COM1 is the 16550 UART, COM2 the USB adapter; COM3 and COM4 name the same two again.
export RS232_COM1=/dev/ttyS1 RS232_COM2=/dev/ttyUSB0 RS232_COM3=/dev/ttyS1 RS232_COM4=/dev/ttyUSB0
/bin/guest_check </dev/ttyS0 >/dev/ttyS0 2>&1
poweroff -f
INIT
    chmod +x "$root/init"
    chmod 755 "$root"  # mktemp's 0700 would keep ordinary users out of the guest's /
    (cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$initrd.part"
    mv "$initrd.part" "$initrd"
fi
echo "KERNEL=$kernel_tree/root/boot/vmlinuz-$release"
echo "INITRD=$initrd"
