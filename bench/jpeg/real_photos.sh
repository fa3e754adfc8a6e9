#!/bin/sh
# Prints the real photographs of Debian's wallpaper packages (mate-backgrounds,
# plasma-workspace-wallpapers; installed at benchmark time, never committed): the largest JPEG
# of each wallpaper, so that one picture is not counted at several sizes.
#   taskset -c 3 build/native/bench/jpeg/jpeg_compare $(bench/jpeg/real_photos.sh)
for dir in /usr/share/wallpapers/*/contents/images /usr/share/backgrounds/mate/*; do
  [ -d "$dir" ] || continue
  if [ "${dir#/usr/share/wallpapers/}" != "$dir" ]; then
    find "$dir" -maxdepth 1 -iname '*.jp*g' -printf '%s %p\n' | sort -n | tail -1
  else
    # mate keeps several pictures per folder, each at several sizes: the largest of each stem.
    find "$dir" -maxdepth 1 -iname '*.jp*g' -printf '%s %p\n' |
      awk '{ stem = $2; sub(/_[0-9]+x[0-9]+\.[^.]*$|\.[^.]*$/, "", stem);
             if ($1 > size[stem]) { size[stem] = $1; path[stem] = $2 } }
           END { for (s in path) print size[s], path[s] }'
  fi
done | sort -k2 | cut -d' ' -f2-
