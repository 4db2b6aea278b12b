#!/usr/bin/env python3
"""Makes the test code-signing certificates and signs the stand-in installer with them.

    sign_installer.py <installer.exe> <work folder> <trusted out.exe> <untrusted out.exe> <root out.der>

The trusted copy is signed by a publisher certificate of a test root that the test adds to its
Wine prefix's root store (root out.der); the untrusted copy by a publisher of a root nobody
trusts."""
import os
import subprocess
import sys


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def make_root(work, name):
    key, cert = os.path.join(work, name + "-root.key"), os.path.join(work, name + "-root.pem")
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
        "-days", "3650", "-subj", "/CN=Korvell %s Test Root" % name,
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    return key, cert


def make_publisher(work, name, root_key, root_cert):
    key, csr = os.path.join(work, name + "-pub.key"), os.path.join(work, name + "-pub.csr")
    cert, ext = os.path.join(work, name + "-pub.pem"), os.path.join(work, name + "-pub.ext")
    with open(ext, "w") as extensions:
        extensions.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                         "extendedKeyUsage=codeSigning\n")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", csr,
        "-subj", "/CN=Korvell %s Test Publisher" % name)
    run("openssl", "x509", "-req", "-in", csr, "-CA", root_cert, "-CAkey", root_key, "-set_serial", "2",
        "-days", "3650", "-sha256", "-extfile", ext, "-out", cert)
    chain = os.path.join(work, name + "-chain.pem")
    with open(chain, "w") as out:
        for part in (cert, root_cert):
            with open(part) as pem:
                out.write(pem.read())
    return key, chain


def sign(installer, key, chain, out):
    if os.path.exists(out):
        os.unlink(out)
    run("osslsigncode", "sign", "-certs", chain, "-key", key, "-h", "sha256", "-n", "Korvell Test Installer",
        "-in", installer, "-out", out)


def main():
    installer, work, trusted_out, untrusted_out, root_der = sys.argv[1:6]
    os.makedirs(work, exist_ok=True)
    for name, out in (("Trusted", trusted_out), ("Untrusted", untrusted_out)):
        root_key, root_cert = make_root(work, name)
        key, chain = make_publisher(work, name, root_key, root_cert)
        sign(installer, key, chain, out)
        if name == "Trusted":
            run("openssl", "x509", "-in", root_cert, "-outform", "der", "-out", root_der)
    return 0


if __name__ == "__main__":
    sys.exit(main())
