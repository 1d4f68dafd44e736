#!/usr/bin/env bash
# The program as an author starts it: it prints its address (and never the
# token it answers there with), and a SIGTERM stops it in order, a running
# build with it.
#   runs_and_stops.sh SERVICE_BINARY SOURCE_ROOT
set -euo pipefail
service=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project/content" "$work/web"
cp "$root/content/entry-story.json" "$work/project/content/"
echo '<!doctype html>' > "$work/web/cranklet.html"
cat > "$work/build.sh" <<'SH'
#!/bin/sh
echo $$ > "$1/build.pid"
exec sleep 60
SH
chmod +x "$work/build.sh"

"$service" --project "$work/project" --web "$work/web" --port 0 --apk-command "$work/build.sh" > "$work/out" 2>&1 &
pid=$!
for _ in $(seq 200); do grep -q '^http://127.0.0.1:[0-9]*/$' "$work/out" && break; sleep 0.02; done
url=$(head -n1 "$work/out")
[[ $url =~ ^http://127\.0\.0\.1:[0-9]+/$ ]] || { echo "no address printed: $(cat "$work/out")"; kill "$pid"; exit 1; }

python3 - "$url" "$work/token" <<'PY'
import json, sys, urllib.request
url = sys.argv[1]
origin = url.rstrip("/")
token = json.load(urllib.request.urlopen(url + "__project"))["token"]
assert len(token) == 64, token
open(sys.argv[2], "w").write(token)
request = urllib.request.Request(url + "__project/apk", data=b"{}", method="POST",
                                 headers={"X-Cranklet-Project": token, "Origin": origin})
assert urllib.request.urlopen(request).status == 202
PY
for _ in $(seq 200); do [ -s "$work/project/build.pid" ] && break; sleep 0.02; done
build=$(cat "$work/project/build.pid")
kill -TERM "$pid"
wait "$pid" || { echo "the service did not end cleanly"; exit 1; }
if kill -0 "$build" 2>/dev/null; then
  echo "the build $build outlived the service"
  kill "$build"
  exit 1
fi
# Neither its output nor the project holds the token.
if grep -rqF "$(cat "$work/token")" "$work/out" "$work/project"; then
  echo "the token was written out"
  exit 1
fi
echo ok
