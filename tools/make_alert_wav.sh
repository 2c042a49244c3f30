#!/bin/sh
# Synthesises the built-in alarm sound: a rising three-note chime (C6, E6, G6), each note a
# soft bell tone (fundamental with two quieter overtones, quick attack, even decay) that rings
# on under the next one. 16-bit PCM, mono, 22050 Hz, about 1.2 s.
#
#   tools/make_alert_wav.sh [OUTPUT]     (default: src/resources/resources/alert.wav)
#
# Dithering is off so the same sox always writes the same bytes.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$(dirname "$here")/src/resources/resources/alert.wav}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rate=22050
ring=0.75    # length of one note, in seconds

# note NAME ONSET F 2F 3F: one bell tone starting ONSET seconds in.
note() {
    sox -D -n -r $rate -c 3 -b 32 "$tmp/$1.wav" \
        synth $ring sine "$3" sine "$4" sine "$5" \
        remix 1v0.70,2v0.22,3v0.08 \
        fade t 0.01 $ring 0.70 \
        pad "$2" 0
}

note c 0.00 1046.50 2093.00 3139.50
note e 0.22 1318.51 2637.02 3955.53
note g 0.44 1567.98 3135.96 4703.94

sox -D -m "$tmp/c.wav" "$tmp/e.wav" "$tmp/g.wav" -r $rate -c 1 -b 16 -e signed-integer "$out" \
    gain -n -4
sox --i "$out"
