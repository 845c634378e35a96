#!/usr/bin/env bash
# scripts/debian-mirror against sample apt sources under tests/fixtures/apt-sources:
# each case is a folder standing in for the machine's root, the expected exit
# code and the expected output (the mirror, or a phrase of the error).
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(dirname "$(dirname "$here")")"
tool="$repo/scripts/debian-mirror"
fixtures="$repo/tests/fixtures/apt-sources"

#      case        exit  output contains
cases=("one-line   0     http://archive.example.test/debian"
       "deb822     0     http://archive.example.test/debian"
       "none       1     no Debian archive for bookworm"
       "no-release 1     no VERSION_CODENAME")

failed=0
for c in "${cases[@]}"; do
  read -r name want_rc want_text <<<"$c"
  out="$("$tool" --root "$fixtures/$name" 2>&1)"
  rc=$?
  if [ "$rc" -ne "$want_rc" ]; then
    echo "FAIL $name: exit $rc, expected $want_rc; output: $out"; failed=$((failed + 1))
  elif [ "$want_rc" -eq 0 ] && [ "$out" != "$want_text" ]; then
    echo "FAIL $name: printed '$out', expected exactly '$want_text'"; failed=$((failed + 1))
  elif [ "$want_rc" -ne 0 ] && [[ "$out" != *"$want_text"* ]]; then
    echo "FAIL $name: message '$out' lacks '$want_text'"; failed=$((failed + 1))
  else
    echo "ok   $name"
  fi
done
[ "$failed" -eq 0 ]
