# Cross build for 32-bit little-endian ARM with soft float (Debian's armel), the family of
# the GP2X's ARM920T: Debian's cross compiler, and Debian's armel libraries unpacked by
# scripts/setup_arm.sh into OBRIX_ARM_SYSROOT (/opt/obrix-armel by default). Programs the
# build runs (the data generators) and the tests run under qemu-arm.
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake -DOBRIX_HANDHELD=ON
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)

if(DEFINED ENV{OBRIX_ARM_SYSROOT})
  set(OBRIX_ARM_SYSROOT $ENV{OBRIX_ARM_SYSROOT} CACHE PATH "Debian's armel libraries, unpacked")
else()
  set(OBRIX_ARM_SYSROOT /opt/obrix-armel CACHE PATH "Debian's armel libraries, unpacked")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OBRIX_ARM_SYSROOT)
set(_libdirs ${OBRIX_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi ${OBRIX_ARM_SYSROOT}/lib/arm-linux-gnueabi
  ${OBRIX_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/pulseaudio)

# The oldest ARM the compiler still builds for: ARMv4T, the GP2X's own architecture.
# 64-bit file offsets: without them readdir() fails with EOVERFLOW on a directory whose
# entries carry 64-bit offsets or inode numbers (ext4's hashed offsets under qemu-user,
# large file systems on a 32-bit machine), and the styles folder would look empty.
set(CMAKE_C_FLAGS_INIT "-march=armv4t -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -D_FILE_OFFSET_BITS=64 -isystem ${OBRIX_ARM_SYSROOT}/usr/include")
string(REPLACE ";" ":" _rpath_link "${_libdirs}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${OBRIX_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi -Wl,-rpath-link,${_rpath_link}")

# Libraries and packages come from the unpacked folder only; programs from the host.
set(CMAKE_FIND_ROOT_PATH ${OBRIX_ARM_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${OBRIX_ARM_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${OBRIX_ARM_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig)

# The ARM926 is the oldest ARM qemu emulates that runs Debian's armel libraries (ARMv5TE).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm-static;-cpu;arm926;-L;${OBRIX_ARM_SYSROOT};
  -E;LD_LIBRARY_PATH=/usr/lib/arm-linux-gnueabi:/lib/arm-linux-gnueabi)
