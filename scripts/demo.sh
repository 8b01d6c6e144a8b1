#!/usr/bin/env bash
# The main job on a fresh Debian 12 machine: installs what the project needs, builds, generates the
# demo Sound Universe and a short video, starts the loopback stand-in for the maker's server (it
# writes the demo account and the deployment file) and starts Melodrift with a fresh data folder,
# printing the demo account. With a display the program is left to the user; without one it runs
# on a private virtual display and is driven through sign-in, synchronisation, video import,
# composition, saving the project and exporting the music and the video, leaving a screenshot of
# each step.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh Melodrift melodrift-standin melodrift_demo_universe_cli melodrift-demo-drive
build=${MELODRIFT_BUILD_DIR:-build}

demo=$(mktemp -d "${TMPDIR:-/tmp}/melodrift-demo.XXXXXX")
mkdir "$demo/app" "$demo/data"
echo "Demo folder: $demo"

"$build/tools/demo_universe/melodrift_demo_universe" --out "$demo/universe" --packages 3 > /dev/null
ffmpeg -loglevel error -f lavfi -i "testsrc2=size=1280x720:rate=30" -f lavfi -i "sine=frequency=220:sample_rate=44100" \
    -t 20 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$demo/demo.mp4"

# The program finds its deployment file beside it: a linked copy keeps the build's own untouched.
ln "$build/app/Melodrift" "$demo/app/Melodrift" 2> /dev/null || cp "$build/app/Melodrift" "$demo/app/Melodrift"

"$build/tools/standin_server/melodrift-standin" --universe "$demo/universe" --generate-account "$demo/account.json" \
    --deployment-file "$demo/app/Melodrift.deployment.json" --lifetime 7200 > "$demo/standin.log" 2>&1 &
standin=$!
trap 'kill "$standin" 2> /dev/null || true' EXIT

for _ in $(seq 100); do
    [ -s "$demo/app/Melodrift.deployment.json" ] && break
    sleep 0.1
done
[ -s "$demo/app/Melodrift.deployment.json" ] || { cat "$demo/standin.log"; echo "The stand-in did not start." >&2; exit 1; }

echo "Demo account:  $(sed -n 's/.*"username": "\(.*\)".*/\1/p' "$demo/account.json")"
echo "Password:      $(sed -n 's/.*"password": "\(.*\)".*/\1/p' "$demo/account.json")"
echo "Demo video:    $demo/demo.mp4"

if [ -n "${DISPLAY:-}" ]; then
    XDG_DATA_HOME="$demo/data" "$demo/app/Melodrift"
else
    "$build/tools/app_driver/melodrift-demo-drive" --app "$demo/app/Melodrift" --data "$demo/data" \
        --account "$demo/account.json" --video "$demo/demo.mp4" --project "$demo/demo.mdrz" --screenshots "$demo/screenshots"
    echo "Screenshots:   $demo/screenshots"
fi
