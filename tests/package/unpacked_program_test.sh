#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a temporary root and checks it as
# an installed system would see it: the file name, that every shared library its ELF files need
# comes from a package it depends on, the installation tree (with the operator's guide) and the
# system files against the sources, the embedded versions after stripping, the AppStream tree
# check and the menu entry's launcher and icon. Then starts the unpacked program through its
# /usr/bin launcher, offscreen with a fresh HOME, starts the simulated machine (which loads the
# converter from the tree), closes its windows and checks its clean exit, its process log and the
# install root it derived from its own location. Its exit waits for Qt's threads before the leak
# check (the second preloaded library).
#   unpacked_program_test.sh CPACK SOURCE_DIR BUILD_DIR OUTPUT_DIR VERSION CLOSE_WINDOWS_PRELOAD
#                            QT_THREADS_AT_EXIT_PRELOAD
set -euo pipefail
cpack=$1
source_dir=$2
build_dir=$3
out=$4
version=$5
close_windows=$6
threads=$7
source "$source_dir/tests/xvfb/check_program_log.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out"
"$cpack" --config "$build_dir/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack did not build the package"; }

arch=$(dpkg --print-architecture)
deb=$out/corvane_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb") in $out: $(ls "$out")"
root=$out/root
dpkg -x "$deb" "$root"
tree=$root/opt/corvane

# Every shared library that an ELF file of the package links is owned by a package it depends on.
# On a busy machine each process started costs about a tenth of a second, so the lists are matched
# by the shell itself.
depends=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | sort -u)
declare -A depended
while read -r package; do
  depended[$package]=1
done <<<"$depends"
links=()
for elf in "$tree"/bin/*; do
  # The program's folder also holds the operator's guide.
  [ -f "$elf" ] || continue
  magic=
  IFS= read -r -n 4 magic < "$elf" || true
  [ "$magic" = $'\x7fELF' ] || continue
  resolved=$(ldd "$elf")
  while read -r needed; do
    library=
    while read -r name arrow path _; do
      # ldd shows the dynamic loader by its path alone, without "=>".
      if [ "$arrow" = "=>" ]; then
        [ "$name" != "$needed" ] || library=$path
      elif [[ $name == */"$needed" ]]; then
        library=$name
      fi
    done <<<"$resolved"
    [ -n "$library" ] && [ "$library" != "not" ] || fail "${elf##*/} needs $needed, not found"
    case $library in "$tree"/*) continue ;; esac
    links+=("${elf##*/} $library")
  done < <(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done
# dpkg may list a library under its path, its other path across the merged /usr, or its target.
mapfile -t libraries < <(printf '%s\n' "${links[@]#* }" | sort -u)
mapfile -t targets < <(realpath "${libraries[@]}")
declare -A alternative_of target_of
for i in "${!libraries[@]}"; do
  library=${libraries[i]}
  case $library in
    /usr/*) alternative_of[$library]=${library#/usr} ;;
    *) alternative_of[$library]=/usr$library ;;
  esac
  target_of[$library]=${targets[i]}
done
# One search for all names, as each search reads dpkg's whole database. It shows each file it
# found as "OWNERS: PATH".
owners=$(dpkg -S "${libraries[@]}" "${alternative_of[@]}" "${targets[@]}" 2>/dev/null || true)
for link in "${links[@]}"; do
  elf=${link%% *}
  library=${link#* }
  package=
  for name in "$library" "${alternative_of[$library]}" "${target_of[$library]}"; do
    while IFS= read -r line; do
      [[ $line != *": $name" ]] || { package=${line%%:*}; break 2; }
    done <<<"$owners"
  done
  [ -n "$package" ] || fail "no package owns $library"
  [ -n "${depended[$package]:-}" ] ||
    fail "$elf needs $library from $package, which Depends lacks: $depends"
done

# The tree holds what the program looks for beside itself and above its folder.
[ -x "$tree/bin/corvane" ] || fail "bin/corvane is missing from the tree"
for file in corvane libtolvex.so libkestrix.so; do
  [ -f "$tree/bin/$file" ] || fail "bin/$file is missing from the tree"
  [ "$(readelf -p corvane_version "$tree/bin/$file" | sed -n 's/^ *\[ *0\] *//p')" = "$version" ] ||
    fail "bin/$file does not carry the version $version"
done
for kind in Machine Tool; do
  diff <(cd "$source_dir/resources/Lib/$kind" && ls) <(cd "$tree/Lib/$kind" && ls) ||
    fail "Lib/$kind differs from the shipped files"
done
# The operator's guide that Help > Contents opens lies beside the program, with its pictures.
while IFS= read -r -d '' page; do
  name=${page#"$source_dir/resources/help/"}
  cmp "$page" "$tree/bin/$name" || fail "the help file $name is not in the tree"
done < <(find "$source_dir/resources/help" -type f -print0)
[ -f "$tree/bin/Corvane.html" ] && [ -f "$tree/bin/Corvane_ja.html" ] ||
  fail "the English or Japanese guide is missing from bin/"
while IFS= read -r -d '' notice; do
  cmp "$notice" "$tree/share/doc/corvane/$(basename "$notice")" ||
    fail "the notice $(basename "$notice") is not in the tree"
done < <(find "$source_dir/resources" -type f \( -name '*NOTICE*' -o -name '*notice*' \) -print0)
cmp "$source_dir/resources/udev/70-trelmar-kt316.rules" \
  "$root/lib/udev/rules.d/70-trelmar-kt316.rules" || fail "the udev rule is not installed"

# The desktop's view: metainfo, entry and icons agree, and the entry's command and icon exist.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the unpacked tree"
entry=$(ls "$root"/usr/share/applications/*.desktop)
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/$command" ] || fail "the entry's command $command is not in /usr/bin"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  file "$png" | grep -q "PNG image data, $size x $size" || fail "no ${size}x${size} icon $icon"
done

# The unpacked program, started as the menu starts it.
home=$out/home
mkdir -p "$home/run"
chmod 700 "$home/run"
asan_options="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
lsan_options="suppressions=$source_dir/tests/xvfb/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u LC_ALL -u LC_MESSAGES HOME="$home" \
  XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="$asan_options" \
  LSAN_OPTIONS="$lsan_options" timeout 60 \
  env LD_PRELOAD="$threads $close_windows" "$root/usr/bin/$command" > "$out/program.log" 2>&1 ||
  status=$?
cat "$out/program.log"
[ "$status" -eq 0 ] || fail "the unpacked program ended with status $status"
! grep -q "was not found" "$out/program.log" || fail "the program missed one of its files"

log=$(ls "$home/.local/share/Trelmar Corporation/CV_KT316/ProcessLog/"*.txt)
check_program_log "$log"
# The folders the program starts from default to the install root it found above its own folder.
profile="$home/.config/Trelmar Corporation/Corvane.ini"
grep -qx "szOpen=$(realpath "$tree")" <(tr -d '\r' < "$profile") ||
  fail "the program did not take $(realpath "$tree") as its install root: $(cat "$profile")"
