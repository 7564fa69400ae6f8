#!/bin/sh
# Server fault campaign: the tuner captures from a private sound server under a
# private X server; the server is killed (SIGKILL) mid-capture N times, left away
# for OUTAGE_SECONDS, and started again each time. A recovery is counted when,
# within RECOVER_SECONDS of the new server accepting clients, the tuner is
# capturing from it again by itself, while still running; the time it took is
# printed for each round and summed up at the end.
#   jack      a JACK server (dummy driver), the JACK transport: the tuner's input
#             port "orfe:input" is registered on the new server;
#   pulse     a PulseAudio server (the tests' fixture: a null sink whose monitor
#             is the default source): a recording stream is open on the new server;
#   pipewire  the same on a private PipeWire session (its PulseAudio server);
#   jack-late no kill: each round starts the tuner with the JACK transport and no
#             server, starts a server OUTAGE_SECONDS later (5 by default), and
#             counts a capture within RECOVER_SECONDS without touching the tuner.
# With pulse and pipewire the tuner uses TRANSPORT (default PulseAudio, the
# server's own library; Qt for Qt Multimedia's input).
# With TONE=1 (jack, pulse, pipewire) the reference tone plays through every kill:
# it is switched on once (its key, T, pressed in the window), and a recovery also
# needs the tone heard again on the new server (JACK: the port "orfe:reference";
# the others: the monitor of the default sink) within the same time. At the end
# the tone is switched off, and no output may be left sounding or open.
# Usage: sh bench/server_kill_campaign.sh jack|pulse|pipewire|jack-late [BUILD_DIR] [N]
#   (default: build 20)
# Environment: RECOVER_SECONDS (default 15), RUN_SECONDS (capture time before each
#   kill, default 3), OUTAGE_SECONDS (default 0, 5 for jack-late), TRANSPORT, TONE.
set -u
kind=${1:-}
tone=${TONE:-0}
build=${2:-build}
count=${3:-20}
recover_s=${RECOVER_SECONDS:-15}
run_s=${RUN_SECONDS:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
case "$kind" in
jack | pulse | pipewire) outage_s=${OUTAGE_SECONDS:-0} ;;
jack-late) outage_s=${OUTAGE_SECONDS:-5} ;;
*) echo "usage: $0 jack|pulse|pipewire|jack-late [BUILD_DIR] [N]" >&2; exit 2 ;;
esac
[ -x "$build/src/orfe" ] || { echo "server_kill_campaign.sh: $build/src/orfe is missing" >&2; exit 2; }
work=$(mktemp -d)
display=$(( ($$ % 700) + 200 ))
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/orfe"
xvfb_pid= server_pid= orfe_pid=
srv=$work/server
mkdir -p "$srv"
kill_server() {
    if [ -n "$server_pid" ]; then
        kill -KILL "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
        server_pid=
    fi
    # The fixtures' daemons, by the ids they wrote.
    for f in "$srv"/*.pid; do
        [ -f "$f" ] && kill -KILL "$(cat "$f")" 2>/dev/null
    done
}
cleanup() {
    # Only the processes this script started, by their ids.
    for p in $orfe_pid $xvfb_pid; do kill "$p" 2>/dev/null; done
    kill_server
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

case "$kind" in
jack | jack-late)
    # One name for every run: a killed server keeps its place in jack2's table of eight
    # servers until a server of the same name takes it again.
    export JACK_DEFAULT_SERVER=orfe_kill_campaign JACK_NO_START_SERVER=1 XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    settings='ui_cbTransports=JACK'
    start_server() {
        jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 1024 >>"$work/server.log" 2>&1 &
        server_pid=$!
        i=0
        until jack_lsp >/dev/null 2>&1; do
            i=$((i + 1))
            [ $i -lt 100 ] || return 1
            sleep 0.1
        done
    }
    capturing() { jack_lsp 2>/dev/null | grep -q '^orfe:input$'; }
    record() { timeout 5 jack_rec -f "$work/tone.wav" -d 0.3 -b 16 orfe:reference >/dev/null 2>&1; }
    output_open() { false; } # the port stays, written with silence
    ;;
*)
    # The fixture's server and the variables its clients need to reach it.
    export XDG_RUNTIME_DIR="$srv/runtime" PULSE_SERVER="unix:$srv/runtime/pulse/native"
    export PULSE_CLIENTCONFIG="$srv/client.conf" ALSA_CONFIG_PATH="$here/tests/fixtures/asound.conf"
    settings="ui_cbTransports=${TRANSPORT:-PulseAudio}"
    start_server() {
        # The fixture runs the daemons in their own session and keeps their pids.
        HOME="$srv/home" sh "$here/tests/fixtures/$kind-server.sh" start "$srv" >>"$work/server.log" 2>&1
    }
    capturing() { pactl list short source-outputs 2>/dev/null | grep -q .; }
    # A short latency: with a long one PipeWire's server hands nothing over before
    # the recording is cut.
    record() {
        timeout 1 parecord --latency-msec=50 --device=@DEFAULT_MONITOR@ --raw --format=s16le --channels=1 \
            --rate=44100 "$work/tone.raw" >/dev/null 2>&1
        sox -t raw -r 44100 -e signed -b 16 -c 1 "$work/tone.raw" "$work/tone.wav" 2>/dev/null
    }
    output_open() { pactl list short sink-inputs 2>/dev/null | grep -q .; }
    ;;
esac

# Waits up to $1 seconds for the check "$2 ..." to pass, counting the tenths of a
# second in `took` (from where it stands).
within() {
    limit=$(($1 * 10))
    shift
    while [ $took -lt $limit ]; do
        "$@" && return 0
        sleep 0.1
        took=$((took + 1))
    done
    return 1
}
# Waits up to $1 seconds for the tuner to capture from the current server; sets
# `took` to the tenths of a second it waited.
captures_within() {
    took=0
    within "$1" capturing
}
# The loudest sample of a short recording of the tone's output, 0 to 1.
tone_peak() {
    rm -f "$work/tone.wav" "$work/tone.raw"
    record
    [ -s "$work/tone.wav" ] || { echo 0; return; }
    sox "$work/tone.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }'
}
# The tone at its factory level (-12 dBFS, 0.25) is heard: above -20 dBFS.
tone_heard() { awk -v p="$(tone_peak)" 'BEGIN { exit !(p > 0.1) }'; }
# Waits for the tone, counting on in `took` after captures_within.
tone_within() { [ "$tone" != 1 ] || within "$1" tone_heard; }
# The tone's key, pressed in the window. With no window manager to give it the
# focus, the script gives it: Qt takes shortcuts only in the active window.
press_tone_key() {
    wid=$(xdotool search --sync --onlyvisible --classname orfe 2>/dev/null | head -n 1)
    [ -n "$wid" ] || return 1
    xdotool windowfocus --sync "$wid" key t
}
# Counts a round in which the running tuner captures (and, with TONE=1, the tone is
# heard) within RECOVER_SECONDS, and the time it took; says "$1: ..." otherwise.
count_recovery() {
    if ! kill -0 "$orfe_pid" 2>/dev/null; then
        echo "$1: the tuner has ended"
    elif ! captures_within "$recover_s"; then
        echo "$1: no capture within $recover_s s"
    elif ! tone_within "$recover_s"; then
        echo "$1: capturing, but no tone heard within $recover_s s"
    else
        recovered=$((recovered + 1))
        times="$times $took"
    fi
}
start_tuner() {
    "$build/src/orfe" >>"$work/orfe.log" 2>&1 &
    orfe_pid=$!
}
times=

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp +extension GLX -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
printf "[orfe009801]\n$settings\nAuto\\\\ui_chkAutoDetect=false\n" >"$XDG_CONFIG_HOME/orfe/orfe.conf"
recovered=0 k=0
if [ "$kind" = jack-late ]; then
    sleep 1
    while [ $k -lt "$count" ]; do
        k=$((k + 1))
        start_tuner
        sleep "$outage_s"
        start_server || { echo "server_kill_campaign.sh: the JACK server did not start" >&2; exit 1; }
        count_recovery "round $k"
        kill "$orfe_pid" 2>/dev/null
        wait "$orfe_pid" 2>/dev/null
        orfe_pid=
        kill_server
    done
    what="JACK server started ${outage_s} s after the tuner, $k rounds"
else
    start_server || { echo "server_kill_campaign.sh: the $kind server did not start" >&2; exit 1; }
    start_tuner
    captures_within 30 || { echo "server_kill_campaign.sh: the tuner did not capture from $kind at start" >&2; exit 1; }
    if [ "$tone" = 1 ]; then
        press_tone_key && tone_within 10 ||
            { echo "server_kill_campaign.sh: the reference tone did not start" >&2; exit 1; }
    fi
    while [ $k -lt "$count" ]; do
        k=$((k + 1))
        sleep "$run_s"
        kill_server
        sleep "$outage_s"
        start_server || { echo "server_kill_campaign.sh: the $kind server did not start again" >&2; exit 1; }
        count_recovery "kill $k"
        kill -0 "$orfe_pid" 2>/dev/null || { echo "kill $k: the tuner has ended"; orfe_pid=; break; }
    done
    what="$kind server killed $k times during capture, away ${outage_s} s each time"
    stuck=
    if [ "$tone" = 1 ]; then
        what="$what, the reference tone playing"
        # Switched off, the tone must stop within a second, and leave no stream open.
        press_tone_key
        sleep 1
        if tone_heard; then stuck="the tone still sounds once switched off"
        elif output_open; then stuck="an output stream is left open once the tone is off"
        fi
        [ -z "$stuck" ] || echo "$stuck"
    fi
fi
# Median and longest time to capture again, in seconds.
summary=$(echo "$times" | tr ' ' '\n' | grep . | sort -n |
    awk '{ t[NR] = $1 } END { if (NR) printf "median %.1f s, longest %.1f s", t[int((NR + 1) / 2)] / 10, t[NR] / 10 }')
echo "$what: $recovered recoveries${summary:+ ($summary after the server was back)}"
[ "$recovered" = "$count" ] && [ -z "${stuck:-}" ]
