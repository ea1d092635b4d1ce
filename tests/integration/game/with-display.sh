#!/bin/sh
# Runs a command under a virtual display when there is none (scripts/test.sh gives one to the whole run).
if [ -z "$DISPLAY" ]; then exec xvfb-run -a "$@"; fi
exec "$@"
