# Sourced by the window benchmarks: starts a private Xvfb and sets xvfb (its pid) and display.
# Xvfb picks a free display number and writes it to fd 3 once it accepts clients.
exec 3< <(Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>&1 >/dev/null 2>&1 & echo "pid $!")
xvfb="" display=""
for _ in 1 2; do
  read -r -t 10 line <&3 || { echo "Xvfb did not start" >&2; exit 1; }
  case $line in pid\ *) xvfb=${line#pid } ;; *) display=":$line" ;; esac
done
