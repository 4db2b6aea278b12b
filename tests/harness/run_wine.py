#!/usr/bin/env python3
"""Runs one Windows test program under Wine in a throw-away Wine prefix and home folder,
optionally with the local stand-in services and a virtual display.

  run_wine.py [--arch x86_64|i686] --template DIR [--standins] [--display] [--acp 936|default]
              [--timeout S] [--keep] -- PROGRAM [ARGS...]
  run_wine.py [--arch x86_64|i686] --make-template DIR
  run_wine.py --desktop virtual|host --prefix PREFIX

x86_64 programs run under wine64 in a 64-bit prefix, i686 programs under the 32-bit loader in
a 32-bit prefix (WINEARCH=win32): a template is made for one architecture and serves only it.
Where the machine refuses 32-bit programs, an i686 run says so in one line and ends with 77,
which CTest counts as a skip.

The prefix is a hard-linked copy of a template made once per build (a fresh prefix takes
seconds; the copy takes milliseconds). Registry files are copied, since Wine rewrites them.
The program runs from a folder of the run's own; with the stand-ins, the section "service" of
its config.ini points it at them. --desktop sets only how a kept prefix shows its windows:
inside one Wine desktop, or on the host's desktop (for scripts/run)."""
import argparse
import codecs
import os
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

WINE_FOLDER = "/usr/lib/wine"
COMMON_SCRIPT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "scripts", "lib", "common.sh")
# What the launcher returns for a run this machine cannot make at all; the Wine tests are
# registered with it as their SKIP_RETURN_CODE.
SKIPPED = 77


def runs_32bit_programs():
    """The setup scripts' own answer (scripts/lib/common.sh); a check that cannot run ends the
    launcher with its reason."""
    check = subprocess.run(["bash", "-c", 'source "$1" && if runs_32bit_programs; then exit 0; else exit 3; fi',
                            "check", COMMON_SCRIPT], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if check.returncode in (0, 3):
        return check.returncode == 0
    sys.exit("run_wine: the 32-bit check failed: %s" % (check.stderr.strip() or "exit code %d" % check.returncode))


class Wine:
    """The loader and wineserver of one architecture."""

    def __init__(self, arch):
        self.bits = "64" if arch == "x86_64" else "32"
        self.arch = arch
        self.loader = os.path.join(WINE_FOLDER, "wine64" if self.bits == "64" else "wine")
        server = os.path.join(WINE_FOLDER, "wineserver" + self.bits)
        self.server = server if os.path.exists(server) else "wineserver"

    def require(self):
        """Ends the launcher with one line when this Wine is not installed."""
        if not os.access(self.loader, os.X_OK):
            where = " where the machine runs 32-bit programs" if self.bits == "32" else ""
            sys.exit("run_wine: the %s-bit Wine (%s) is not installed, so the %s programs cannot run here "
                     "(scripts/setup installs it%s)" % (self.bits, self.loader, self.arch, where))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def base_environment(wine, prefix, home, acp):
    env = {k: v for k, v in os.environ.items()
           if k.lower() not in ("http_proxy", "https_proxy", "all_proxy", "ftp_proxy", "no_proxy")}
    env.update({
        "WINEPREFIX": prefix,
        "HOME": home,
        "WINEDEBUG": env.get("KORVELL_WINEDEBUG", "-all"),
        "WINEDLLOVERRIDES": "mscoree,mshtml=",
        "WINELOADER": wine.loader,
        "WINESERVER": wine.server,
        "NO_PROXY": "localhost,127.0.0.1",
        "no_proxy": "localhost,127.0.0.1",
    })
    if wine.arch == "i686":
        env["WINEARCH"] = "win32"
    env.pop("DISPLAY", None)
    env.pop("LC_ALL", None)
    env.pop("LANG", None)
    if acp == "936":
        # Wine takes its ANSI code page from the locale; no host locale is needed.
        env["LC_ALL"] = "zh_CN.UTF-8"
    else:
        env["LC_ALL"] = "C.UTF-8"
    return env


def make_template(wine, folder):
    marker = os.path.join(folder, ".ready")
    if os.path.exists(marker):
        return 0
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    home = os.path.join(folder, "home")
    prefix = os.path.join(folder, "prefix")
    os.makedirs(home)
    env = base_environment(wine, prefix, home, "936")
    subprocess.run([wine.loader, "wineboot", "-i"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([wine.server, "-w"], env=env, check=True)
    open(marker, "w").close()
    return 0


def clone_prefix(template, prefix, home):
    shutil.copytree(os.path.join(template, "prefix"), prefix, symlinks=True, copy_function=os.link)
    for name in os.listdir(prefix):
        if name.endswith(".reg"):
            path = os.path.join(prefix, name)
            os.unlink(path)
            shutil.copyfile(os.path.join(template, "prefix", name), path)
    # The user's shell folders point at the template's home: point them at this run's.
    users = os.path.join(prefix, "drive_c", "users")
    for user in os.listdir(users):
        folder = os.path.join(users, user)
        for entry in os.listdir(folder):
            path = os.path.join(folder, entry)
            if os.path.islink(path) and not os.readlink(path).startswith(prefix):
                os.unlink(path)
                os.symlink(home, path)


EXPLORER_KEY = "[Software\\\\Wine\\\\Explorer]"


def use_virtual_desktop(prefix, virtual=True):
    """Windows open inside one Wine desktop window: no window manager is needed for
    activation and focus, and showing or hiding a window does not wait for one. With virtual
    false, a kept prefix shows its windows on the host's desktop again. The prefix's
    wineserver must not be running, since it rewrites the registry files when it ends."""
    path = os.path.join(prefix, "user.reg")
    with open(path, encoding="utf-8", errors="surrogateescape", newline="") as reg:
        lines = reg.read().split("\n")
    # Wine writes a key's header with a time stamp after it.
    kept, in_explorer = [], False
    for line in lines:
        if line.startswith("["):
            in_explorer = line.split("]")[0] + "]" == EXPLORER_KEY
        elif in_explorer and line.startswith('"Desktop"='):
            continue
        kept.append(line)
    if virtual:
        kept.append('\n%s\n"Desktop"="Default"\n'
                    '\n[Software\\\\Wine\\\\Explorer\\\\Desktops]\n"Default"="1366x768"\n' % EXPLORER_KEY)
    replace_file(path, "\n".join(kept).encode("utf-8", errors="surrogateescape"))


def replace_file(path, data):
    """Writes data beside path and moves it over path in one step."""
    temporary = path + ".new"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


class Display:
    """An Xvfb of its own, on the first free display number."""

    def __init__(self):
        read_fd, write_fd = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait()


def stage_program(program, folder):
    """Links the program and the modules beside it into a folder of the run's own, so that
    files the program keeps beside itself (config.ini and the like) are private to the run."""
    os.makedirs(folder)
    source = os.path.dirname(program)
    for name in os.listdir(source):
        if name.lower().endswith((".exe", ".dll")):
            os.link(os.path.join(source, name), os.path.join(folder, name))
    return os.path.join(folder, os.path.basename(program))


def write_service_settings(folder, environment):
    """Points the program in folder at the stand-ins through the section "service" of the
    config.ini beside it; the program's own settings in that file stay as they are."""
    update_ini_section(os.path.join(folder, "config.ini"), "service", [
        ("ocr_base_url", environment["KORVELL_OCR_BASE"]),
        ("ocr_ca_bundle", environment["KORVELL_OCR_CA"]),
        ("web_host", environment["KORVELL_WEB_HOST"]),
    ])


# The encodings the platform's INI functions recognise by their byte-order mark.
INI_ENCODINGS = ((codecs.BOM_UTF16_LE, "utf-16-le"), (codecs.BOM_UTF16_BE, "utf-16-be"), (codecs.BOM_UTF8, "utf-8"))


def update_ini_section(path, section, pairs):
    """Sets the keys of pairs in one section of an INI file, as the platform reads it (names
    in any case), and keeps every other line, byte for byte. A missing section is added at the
    end, missing keys at the end of the section."""
    data = b""
    if os.path.exists(path):
        with open(path, "rb") as ini:
            data = ini.read()
    bom, encoding = b"", "latin-1"  # a file without a mark is in the ANSI code page: kept as bytes
    for mark, name in INI_ENCODINGS:
        if data.startswith(mark):
            bom, encoding = mark, name
            break
    text = data[len(bom):].decode(encoding)
    newline = "\n" if "\n" in text and "\r\n" not in text else "\r\n"
    lines = text.split(newline) if text else []
    if lines and lines[-1] == "":
        lines.pop()
    wanted = {key.lower(): (key, value) for key, value in pairs}
    start = next((i for i, line in enumerate(lines) if section_name(line) == section.lower()), None)
    if start is None:
        if lines and lines[-1].strip():
            lines.append("")
        lines.append("[%s]" % section)
        start = len(lines) - 1
    end = next((i for i in range(start + 1, len(lines)) if section_name(lines[i]) is not None), len(lines))
    written = set()
    for i in range(start + 1, end):
        key = lines[i].split("=", 1)[0].strip().lower() if "=" in lines[i] else None
        if key in wanted:
            lines[i] = "%s=%s" % wanted[key]
            written.add(key)
    last = end
    while last > start + 1 and not lines[last - 1].strip():
        last -= 1
    missing = ["%s=%s" % (key, value) for key, value in pairs if key.lower() not in written]
    lines[last:last] = missing
    replace_file(path, bom + (newline.join(lines) + newline).encode(encoding))


def section_name(line):
    """The lower-case name of a section header line; None for any other line."""
    stripped = line.strip()
    if not stripped.startswith("[") or "]" not in stripped:
        return None
    return stripped[1:stripped.index("]")].strip().lower()


def run(wine, args):
    work = tempfile.mkdtemp(prefix="wine-", dir=args.work_root)
    program = stage_program(os.path.abspath(args.command[0]), os.path.join(work, "program"))
    prefix, home = os.path.join(work, "prefix"), os.path.join(work, "home")
    os.makedirs(home)
    clone_prefix(args.template, prefix, home)
    env = base_environment(wine, prefix, home, args.acp)
    env["KORVELL_TEST_WORK"] = windows_path(work)
    env["KORVELL_TEST_WORK_UNIX"] = work
    if args.artifacts:
        os.makedirs(args.artifacts, exist_ok=True)
        env["KORVELL_TEST_ARTIFACTS"] = windows_path(args.artifacts)
    stack = display = None
    status = 1
    try:
        if args.standins:
            from standins.stack import StandinStack
            stack = StandinStack(os.path.join(args.work_root, "certs"), windows_path).start()
            env.update(stack.environment())
            write_service_settings(os.path.dirname(program), env)
        if args.display:
            display = Display()
            env["DISPLAY"] = display.name
            use_virtual_desktop(prefix)
        command = [wine.loader, program] + args.command[1:]
        child = subprocess.Popen(command, env=env, cwd=os.path.dirname(program), start_new_session=True)
        try:
            status = child.wait(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            print("run_wine: %s did not finish within %d s" % (program, args.timeout), file=sys.stderr)
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()
            status = 124
    finally:
        subprocess.run([wine.server, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if stack:
            stack.stop()
        if display:
            display.stop()
        if status == 0 and not args.keep:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("run_wine: work folder kept: %s" % work, file=sys.stderr)
    return status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--arch", choices=("x86_64", "i686"), default="x86_64")
    parser.add_argument("--make-template")
    parser.add_argument("--template")
    parser.add_argument("--work-root", default=tempfile.gettempdir())
    parser.add_argument("--artifacts")
    parser.add_argument("--standins", action="store_true")
    parser.add_argument("--display", action="store_true")
    parser.add_argument("--acp", choices=("936", "default"), default="936")
    parser.add_argument("--timeout", type=int, default=300)
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--desktop", choices=("virtual", "host"))
    parser.add_argument("--prefix")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    # Wine wants absolute paths for its prefix.
    for name in ("make_template", "template", "work_root", "artifacts", "prefix"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    wine = Wine(args.arch)
    if args.desktop:
        if not args.prefix:
            parser.error("--desktop needs --prefix")
        use_virtual_desktop(args.prefix, args.desktop == "virtual")
        return 0
    if wine.bits == "32" and not runs_32bit_programs():
        print("run_wine: skipped: this machine refuses 32-bit programs (Exec format error), "
              "so the 32-bit Wine cannot run the i686 programs")
        return SKIPPED
    wine.require()
    if args.make_template:
        return make_template(wine, args.make_template)
    if args.command and args.command[0] == "--":
        args.command = args.command[1:]
    if not args.template or not args.command:
        parser.error("--template and a program are required")
    os.makedirs(args.work_root, exist_ok=True)
    return run(wine, args)


if __name__ == "__main__":
    sys.exit(main())
