#!/bin/sh
# The built module carries its application manifest as resource type 24 (RT_MANIFEST), id 1,
# declaring per-monitor DPI awareness and the version 6 common controls.
#   manifest_test.sh Lumio.scr OBJDUMP
set -eu
module=$1
objdump=$2
# The resource section's text, from the character column of the dump (16 bytes a line): the
# manifest is stored in it as it stands.
text=$("$objdump" -s -j .rsrc "$module" | sed -n 's/^ [0-9a-f]* .\{35\}  //p' | tr -d '\n')
for wanted in 'true/pm' 'PerMonitorV2' 'Microsoft.Windows.Common-Controls' 'version="6.0.0.0"'; do
  case $text in
    *"$wanted"*) ;;
    *) echo "the manifest lacks $wanted" >&2; exit 1 ;;
  esac
done
# The resource directory: a type-24 entry holding an entry with id 1.
"$objdump" -p "$module" | grep -A2 -E '^[0-9a-f]+   Entry: ID: 0x000018,' | grep -qE '^[0-9a-f]+     Entry: ID: 0x000001,' || {
  echo "no resource of type 24, id 1" >&2
  exit 1
}
echo "ok: manifest resource 24/1 with per-monitor DPI awareness and common controls 6"
