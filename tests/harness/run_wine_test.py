#!/usr/bin/env python3
"""The launcher's edits of files the program and Wine keep (the section "service" of the
program's config.ini and the desktop setting of a Wine prefix), and what it says without Wine or
where the machine refuses 32-bit programs."""
import codecs
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from run_wine import SKIPPED, update_ini_section, use_virtual_desktop, write_service_settings  # noqa: E402

STANDINS = {
    "KORVELL_OCR_BASE": "https://localhost:4431",
    "KORVELL_OCR_CA": "Z:\\tmp\\certs\\ca.pem",
    "KORVELL_WEB_HOST": "localhost:8081",
}
SERVICE = (b"ocr_base_url=https://localhost:4431\r\nocr_ca_bundle=Z:\\tmp\\certs\\ca.pem\r\n"
           b"web_host=localhost:8081\r\n")

# The program's own settings as the platform writes them: code page 936 text, CRLF lines.
PROGRAM_SETTINGS = (b"[config]\r\nIsNormalSavePath=0\r\nSavePath=D:\\\xd6\xd0\xce\xc4\\\x5b\x5d\r\n"
                    b"outType=2\r\nCopyToClipbrDTip=0\r\nDeleteAllhistoryTip=0\r\n")


class ServiceSettings(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.path = os.path.join(self.folder, "config.ini")

    def write(self, data):
        with open(self.path, "wb") as ini:
            ini.write(data)

    def read(self):
        with open(self.path, "rb") as ini:
            return ini.read()

    def test_files_before_and_after(self):
        cases = [
            ("no file yet", None, b"[service]\r\n" + SERVICE),
            ("only the program's settings", PROGRAM_SETTINGS,
             PROGRAM_SETTINGS + b"\r\n[service]\r\n" + SERVICE),
            ("an earlier run's section between the program's",
             b"[config]\r\noutType=0\r\n[SERVICE]\r\nWeb_Host=old:1\r\nweb_token=T9\r\n\r\n[other]\r\nx=1\r\n",
             b"[config]\r\noutType=0\r\n[SERVICE]\r\nweb_host=localhost:8081\r\nweb_token=T9\r\n"
             b"ocr_base_url=https://localhost:4431\r\nocr_ca_bundle=Z:\\tmp\\certs\\ca.pem\r\n\r\n"
             b"[other]\r\nx=1\r\n"),
            ("a last line without a line end", b"[config]\r\noutType=1",
             b"[config]\r\noutType=1\r\n\r\n[service]\r\n" + SERVICE),
        ]
        for name, before, after in cases:
            with self.subTest(name):
                if before is None:
                    if os.path.exists(self.path):
                        os.unlink(self.path)
                else:
                    self.write(before)
                write_service_settings(self.folder, STANDINS)
                self.assertEqual(self.read(), after)
                # A second start changes nothing more.
                write_service_settings(self.folder, STANDINS)
                self.assertEqual(self.read(), after)

    def test_unicode_file_keeps_its_mark_and_text(self):
        text = "[config]\r\nSavePath=D:\\中文\r\n[service]\r\nweb_host=old\r\n"
        self.write(codecs.BOM_UTF16_LE + text.encode("utf-16-le"))
        update_ini_section(self.path, "service", [("web_host", "new:2")])
        self.assertEqual(self.read(), codecs.BOM_UTF16_LE +
                         "[config]\r\nSavePath=D:\\中文\r\n[service]\r\nweb_host=new:2\r\n".encode("utf-16-le"))


class Desktop(unittest.TestCase):
    def test_switching_a_kept_prefix(self):
        prefix = tempfile.mkdtemp()
        reg = os.path.join(prefix, "user.reg")
        original = ('WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n'
                    '[Software\\\\Wine\\\\Explorer] 1734000000\n#time=1db0\n"Desktop"="Old"\n"Other"="1"\n\n'
                    '[Software\\\\Wine\\\\Explorer\\\\Desktops] 1734000000\n"Default"="800x600"\n')
        with open(reg, "w") as out:
            out.write(original)
        for virtual in (True, True, False):
            use_virtual_desktop(prefix, virtual)
        with open(reg) as text:
            after = text.read()
        self.assertNotIn('"Desktop"=', after)
        self.assertIn('"Other"="1"', after)
        use_virtual_desktop(prefix, True)
        with open(reg) as text:
            after = text.read()
        self.assertEqual(after.count('"Desktop"='), 1)
        self.assertIn('[Software\\\\Wine\\\\Explorer]\n"Desktop"="Default"', after)


def run_launcher(wine_folder, runs_32bit, options):
    """The launcher as ctest starts it, with the given Wine folder and answer of the 32-bit check."""
    launcher = ("import sys, run_wine; run_wine.WINE_FOLDER = sys.argv[1]; "
                "answer = sys.argv[2] == 'yes'; run_wine.runs_32bit_programs = lambda: answer; "
                "sys.argv = ['run_wine.py'] + sys.argv[3:]; sys.exit(run_wine.main())")
    return subprocess.run([sys.executable, "-c", launcher, wine_folder, "yes" if runs_32bit else "no"] + options,
                          cwd=HERE, capture_output=True, text=True)


class MissingWine(unittest.TestCase):
    def test_one_line_instead_of_a_traceback(self):
        # A machine that runs 32-bit programs, whose Wine folder lacks that loader.
        empty = tempfile.mkdtemp()
        template = os.path.join(tempfile.mkdtemp(), "template")
        program = os.path.join(empty, "test.exe")
        for arch, bits in (("i686", "32"), ("x86_64", "64")):
            for options in (["--make-template", template], ["--template", template, "--", program]):
                with self.subTest(arch=arch, options=options[0]):
                    run = run_launcher(empty, True, ["--arch", arch] + options)
                    self.assertEqual(run.returncode, 1)
                    self.assertEqual(run.stdout, "")
                    lines = run.stderr.splitlines()
                    self.assertEqual(len(lines), 1, run.stderr)
                    self.assertIn("the %s-bit Wine" % bits, lines[0])
                    self.assertIn("not installed", lines[0])
                    self.assertFalse(os.path.exists(template))

    def test_refused_32bit_programs_skip_the_i686_runs_alone(self):
        # A machine that refuses 32-bit programs: every i686 run, the template's included, is
        # skipped with its reason before anything is made; the x86_64 runs go on as before.
        empty = tempfile.mkdtemp()
        template = os.path.join(tempfile.mkdtemp(), "template")
        program = os.path.join(empty, "test.exe")
        for options in (["--make-template", template], ["--template", template, "--", program]):
            with self.subTest(options=options[0]):
                run = run_launcher(empty, False, ["--arch", "i686"] + options)
                self.assertEqual(run.returncode, SKIPPED, run.stderr)
                self.assertEqual(run.stderr, "")
                self.assertEqual(len(run.stdout.splitlines()), 1, run.stdout)
                self.assertIn("refuses 32-bit programs", run.stdout)
                self.assertFalse(os.path.exists(template))
                run = run_launcher(empty, False, ["--arch", "x86_64"] + options)
                self.assertEqual(run.returncode, 1)
                self.assertIn("the 64-bit Wine", run.stderr)


if __name__ == "__main__":
    unittest.main()
