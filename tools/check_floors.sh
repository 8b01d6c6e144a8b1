#!/usr/bin/env bash
# Checks the floors of src/: each folder includes and links only itself and the folders on the
# floors below it; FFmpeg is included only by the media layer; the core, which builds and tests
# with no display and no audio device, includes none of JUCE's interface or device modules, and
# the media layer of JUCE only what it reads and decodes with. Prints every breach; fails on any.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A floor=(
    [tables]=0
    [media]=1
    [engine]=2 [services]=2
    [project]=3
    [assets]=4
    [ui]=5
    [browser]=6 [timeline]=6 [history]=6
    [editor]=7
    [app]=8)
core_top=4
interface_modules='juce_gui_basics|juce_gui_extra|juce_audio_devices|juce_audio_utils|juce_audio_processors'
media_modules='juce_core|juce_audio_basics|juce_audio_formats|juce_graphics'
ffmpeg_libraries='libavcodec|libavdevice|libavfilter|libavformat|libavutil|libpostproc|libswresample|libswscale'

breaches=0
breach ()
{
    echo "$1"
    breaches=$((breaches + 1))
}

for dir in */; do
    folder=${dir%/}
    [ -n "${floor[$folder]+set}" ] || breach "src/$folder: a folder with no floor (add it to tools/check_floors.sh)"
done

for folder in "${!floor[@]}"; do
    [ -d "$folder" ] || continue
    own=${floor[$folder]}

    while IFS=: read -r file line included; do
        target=${included%%/*}
        if [ "$target" = "$included" ] || [[ "$included" == ../* ]]; then
            breach "src/$file:$line: \"$included\" does not name its folder under src/"
        elif [ -z "${floor[$target]+set}" ]; then
            breach "src/$file:$line: \"$included\" is in no known folder"
        elif [ "$target" != "$folder" ] && (( floor[$target] >= own )); then
            breach "src/$file:$line: \"$included\" is not on a floor below $folder"
        fi
    done < <(grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$folder" | sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]+"/:/; s/"$//')

    while IFS=: read -r file line module; do
        if [ "$folder" != media ] && [[ "$module" =~ ^($ffmpeg_libraries)$ ]]; then
            breach "src/$file:$line: FFmpeg's <$module/...> outside src/media"
        elif [ "$folder" = media ] && [[ "$module" == juce_* ]] && ! [[ "$module" =~ ^($media_modules)$ ]]; then
            breach "src/$file:$line: <$module/...> in the media layer"
        elif (( own <= core_top )) && [[ "$module" =~ ^($interface_modules)$ ]]; then
            breach "src/$file:$line: <$module/...> in the core, which runs with no display or device"
        fi
    done < <(grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+<[^/>]+/' "$folder" | sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]+</:/; s|/$||')

    if [ -f "$folder/CMakeLists.txt" ]; then
        for library in $(grep -oE 'melodrift_[a-z]+' "$folder/CMakeLists.txt" | sort -u); do
            target=${library#melodrift_}
            [ -n "${floor[$target]+set}" ] || continue
            if [ "$target" != "$folder" ] && (( floor[$target] >= own )); then
                breach "src/$folder/CMakeLists.txt: links $library, which is not on a floor below $folder"
            fi
        done
    fi
done

if (( breaches > 0 )); then
    echo "$breaches breach(es) of the floors of src/"
    exit 1
fi
echo "Every folder of src/ includes and links only its own floor and those below."
