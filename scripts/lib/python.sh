# The Python package installed into a virtual environment of the build
# tree, as the README's install command does. Source it after setting root
# to the project's folder, then:
#   install_python_package      # into build/python-venv; prints its python
#   python_venv="$(install_python_package)" && "$python_venv" script.py

install_python_package() {
    local venv="$root/build/python-venv"
    [ -x "$venv/bin/python" ] || /usr/bin/python3 -m venv --system-site-packages "$venv" >&2
    PIP_DISABLE_PIP_VERSION_CHECK=1 "$venv/bin/pip" install --quiet --no-build-isolation "$root" >&2
    echo "$venv/bin/python"
}
