# SPDX-License-Identifier: Apache-2.0
# shellcheck shell=bash disable=SC2034
# Sourced by the scripts that build a generated project with make where the support library's own
# build is not what they test. With KELVANE_PREBUILT_TESSARO naming the library the tree built from
# the same sources (their CMake registration sets it), it is put where the project's make would
# build its copy, and prebuilt_make_args holds make's option that keeps that file as it is (-o: not
# remade, nor what it is made of). Without it make builds the copy, as a user's does; the tests
# of that build (kvgen_project_make, kvgen_project_builds) leave it unset.
#   use_prebuilt_support PROJECT_DIR   (once kvgen wrote the project)
use_prebuilt_support() {
  prebuilt_make_args=()
  [ -n "${KELVANE_PREBUILT_TESSARO:-}" ] || return 0
  local name platform
  name=$(basename "$KELVANE_PREBUILT_TESSARO")
  case $name in
    tessaroMTD.lib) platform=win32 ;;
    libtessaro.a) platform=redhat ;;
    *) echo "KELVANE_PREBUILT_TESSARO names $name, no support library a project builds" >&2; return 1 ;;
  esac
  mkdir -p "$1/lib/bin/$platform"
  cp "$KELVANE_PREBUILT_TESSARO" "$1/lib/bin/$platform/$name"
  prebuilt_make_args=(-o "lib/bin/$platform/$name")
}
