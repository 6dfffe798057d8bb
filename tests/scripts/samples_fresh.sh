#!/usr/bin/env bash
# The bundled sample pictures are exactly what the generator writes today.
set -euo pipefail
build=$1
src=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/make-samples" "$out" >/dev/null
status=0
for f in "$out"/*.zo; do
  name=$(basename "$f")
  if [ ! -f "$src/examples/$name" ]; then
    echo "examples/$name is missing (the generator writes it)"; status=1
  elif ! cmp -s "$f" "$src/examples/$name"; then
    echo "examples/$name differs from what make-samples writes"; status=1
  fi
done
for f in "$src"/examples/*.zo; do
  [ -f "$out/$(basename "$f")" ] || { echo "examples/$(basename "$f") is not written by make-samples"; status=1; }
done
[ -f "$src/examples/vga_showcase.zo" ] || { echo "examples/vga_showcase.zo is missing"; status=1; }
# Every sample is a valid picture, and one of them is larger than 64 KiB.
"$build/rorezivi-cli" check "$src"/examples/*.zo || status=1
big=0
for f in "$src"/examples/*.zo; do [ "$(stat -c %s "$f")" -gt 65536 ] && big=1; done
[ $big = 1 ] || { echo "no sample is larger than 64 KiB"; status=1; }
exit $status
