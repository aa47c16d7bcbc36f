#!/usr/bin/env bash
# Checks a built game executable: a GUI program of the expected word size that needs no DLL
# beyond those of Windows itself (the MinGW runtime is linked in statically), with no link time
# in its header and the project's version in its version information.
# Usage: check_exe.sh program.exe 32|64
set -u
exe=$1
bits=$2
dump=$(x86_64-w64-mingw32-objdump -p "$exe") || exit 1
case "$bits" in
  32) want_format="pei-i386"; want_magic="Magic.*010b" ;;
  64) want_format="pei-x86-64"; want_magic="Magic.*020b" ;;
  *) echo "bits must be 32 or 64"; exit 2 ;;
esac
status=0
x86_64-w64-mingw32-objdump -f "$exe" | grep -q "file format $want_format" || { echo "not $want_format"; status=1; }
echo "$dump" | grep -qE "$want_magic" || { echo "wrong optional header magic"; status=1; }
echo "$dump" | grep -qE 'Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)' || { echo "not a GUI program"; status=1; }
allowed='^(kernel32|user32|gdi32|advapi32|winmm|msvcrt|dsound|ole32|shell32|comctl32|comdlg32)\.dll$'
while read -r dll; do
  if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -qE "$allowed"; then
    echo "needs a DLL that is not part of Windows: $dll"
    status=1
  fi
done < <(echo "$dump" | sed -n 's/.*DLL Name: //p')
# Reproducible: no link time in the header; the version information holds the project's version.
/usr/bin/python3 "$(dirname "$0")/../scripts/pe_stamp.py" "$exe" >/dev/null || { echo "the header holds a link time"; status=1; }
version=$("$(dirname "$0")/../scripts/version.sh")
strings -el "$exe" | grep -qx "$version" || { echo "no version information $version"; status=1; }
[ "$status" -eq 0 ] && echo "$exe: $want_format GUI, statically linked, version $version"
exit "$status"
