# Sourced by the benchmark scripts: makes a work folder on tmpfs (/dev/shm) when there is one, in
# $tmp, with $where saying which file system it is on, removed when the script ends.
# Usage: work_folder NAME
work_folder() {
    if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" = tmpfs ]; then
        tmp="$(mktemp -d -p /dev/shm "$1.XXXXXX")"
        where="tmpfs (/dev/shm)"
    else
        tmp="$(mktemp -d)"
        where="$(stat -f -c %T "$tmp") (no tmpfs at /dev/shm)"
    fi
    trap 'rm -rf "$tmp"' EXIT
}
