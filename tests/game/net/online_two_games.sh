#!/bin/sh
# Two zorvo games on one display play a whole 1-vs-1 game against each other by themselves
# (developer builds' --autoplay): the first hosts the game server on a loopback port, the second
# joins it; each is a new player with its own state folder (the data folder is shared, as two
# windows of one user share it: the joining game checks the host's server against the own-server key
# kept there), takes the lobby's 1 VS 1 button and bowls its turns; each writes its window at its
# second throw. Passes when both games end with the server's result, one winning and one losing (or
# both drawn), each with a stake's worth more or less than the welcome's coins.
#
#   online_two_games.sh <zorvo> <output folder>
set -u
zorvo=$1
out=$2
port=$((20000 + $$ % 20000))
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"

play() { # name
    XDG_STATE_HOME="$scratch/$1/state" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/$1/config" \
        SDL_AUDIODRIVER=dummy "$zorvo" --autoplay --port "$port" --timeout 420 \
        --shot "$out/online-game-$1.png" >"$scratch/$1.log" 2>&1
}

play first &
first=$!
sleep 4
play second &
second=$!
wait "$second"
second_rc=$?
wait "$first"
first_rc=$?

for name in first second; do
    echo "--- $name"
    grep -E "autoplay|error|fatal" "$scratch/$name.log" | tail -n 8
done
[ "$first_rc" -eq 0 ] && [ "$second_rc" -eq 0 ] || { echo "a game did not end with a result"; exit 1; }

a=$(grep -E "^autoplay: (win|lose|draw)" "$scratch/first.log" | tail -n 1)
b=$(grep -E "^autoplay: (win|lose|draw)" "$scratch/second.log" | tail -n 1)
case "$a|$b" in
*win*"|"*lose* | *lose*"|"*win* | *draw*"|"*draw*) ;;
*) echo "the two results do not match: '$a' and '$b'"; exit 1 ;;
esac
for line in "$a" "$b"; do
    case "$line" in
    *win*) echo "$line" | grep -q "coins 550," || { echo "the winner's coins are wrong: $line"; exit 1; } ;;
    *lose*) echo "$line" | grep -q "coins 450," || { echo "the loser's coins are wrong: $line"; exit 1; } ;;
    esac
done
# The two scores agree: one's own is the other's rival's.
score() { echo "$1" | sed -n 's/.*score \([0-9]*\) to \([0-9]*\).*/\1 \2/p'; }
set -- $(score "$a") $(score "$b")
[ "$#" -eq 4 ] && [ "$1" -eq "$4" ] && [ "$2" -eq "$3" ] || { echo "the boards disagree: '$a' and '$b'"; exit 1; }
[ -s "$out/online-game-first.png" ] && [ -s "$out/online-game-second.png" ] || { echo "a picture is missing"; exit 1; }
echo "both games ended: $a / $b"
