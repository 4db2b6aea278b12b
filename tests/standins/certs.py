"""Test certificates made at test time: a CA, a server certificate for "localhost" signed by
it, and an unrelated CA that must be refused."""
import fcntl
import os
import subprocess


def _openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _make_ca(folder, name, subject):
    _openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-sha256",
             "-keyout", name + ".key", "-out", name + ".pem", "-subj", subject,
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=folder)


def ensure(folder):
    """Makes the certificates in folder unless they are there; returns their paths. Test runs
    start side by side: the first one makes them while the others wait on the lock."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return _ensure_locked(folder)


def _ensure_locked(folder):
    paths = {name: os.path.join(folder, name) for name in
             ("ca.pem", "ca.der", "server.pem", "server.key", "wrong-ca.pem")}
    if all(os.path.exists(p) for p in paths.values()):
        return paths
    _make_ca(folder, "ca", "/CN=Korvell Test CA")
    _make_ca(folder, "wrong-ca", "/CN=Korvell Unrelated CA")
    _openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr",
             "-subj", "/CN=localhost", cwd=folder)
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\n")
    _openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-days", "30", "-sha256", "-extfile", "server.ext",
             "-out", "server.pem", cwd=folder)
    _openssl("x509", "-in", "ca.pem", "-outform", "DER", "-out", "ca.der", cwd=folder)
    return paths
