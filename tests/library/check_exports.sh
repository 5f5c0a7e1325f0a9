#!/usr/bin/env bash
# Checks the export table of the built DLL: every export is undecorated and
# carries its ordinal from the full table; the DLL exports exactly what the
# .def file lists; it imports only Windows system DLLs.
#   check_exports.sh DLL TABLE DEF
set -euo pipefail
dll=$1 table=$2 def=$3
dump=$(i686-w64-mingw32-objdump -p "$dll")

# "[Ordinal/Name Pointer] Table" rows look like "	[  39] AtOpenLib" with
# the ordinal less the base (1).
actual=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' \
  | sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\([^[:space:]]*\).*/\1 \2/p' \
  | awk '{print $1 + 1, $2}' | sort -n)
base=$(printf '%s\n' "$dump" | sed -n 's/^Ordinal Base[[:space:]]*\([0-9]*\).*/\1/p')
[ "$base" = 1 ] || { echo "ordinal base is '$base', not 1"; exit 1; }

fail=0
while read -r ord name; do
  case "$name" in *@*) echo "decorated export: $name"; fail=1; continue;; esac
  want=$(awk -v n="$name" '$2 == n {print $1}' "$table")
  if [ -z "$want" ]; then echo "unexpected export: $name"; fail=1
  elif [ "$want" != "$ord" ]; then echo "$name has ordinal $ord, expected $want"; fail=1; fi
done <<<"$actual"

listed=$(sed -n 's/^[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*@\([0-9]*\).*/\2 \1/p' "$def" | sort -n)
if [ "$listed" != "$actual" ]; then
  echo "exports differ from the .def file:"; diff <(echo "$listed") <(echo "$actual") || true; fail=1
fi

imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for d in $imports; do
  case "$d" in kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|comdlg32.dll|msvcrt.dll|ole32.dll|shell32.dll|advapi32.dll) ;;
    *) echo "imports a non-system DLL: $d"; fail=1;; esac
done

n=$(printf '%s\n' "$actual" | grep -c . || true)
[ $fail = 0 ] && echo "export table: $n exports match their ordinals"
exit $fail
