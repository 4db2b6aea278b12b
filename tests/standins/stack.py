"""Starts the OCR stand-in (HTTPS), the web-service stand-in (HTTP) and their control
interface on loopback, and describes them in environment variables for the programs under test."""
import ssl

from . import certs
from .base import Server
from .control import ControlServer
from .ocr_service import OcrService
from .web_service import WebService


class StandinStack:
    def __init__(self, cert_folder, to_windows_path):
        self.paths = certs.ensure(cert_folder)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.paths["server.pem"], self.paths["server.key"])
        self.ocr = OcrService()
        self.web = WebService()
        self.servers = [Server(self.ocr, ssl_context=context), Server(self.web)]
        self.control = ControlServer({"ocr": self.ocr, "web": self.web})
        self.web.base_url = "http://localhost:%d" % self.servers[1].port
        self.to_windows_path = to_windows_path

    def start(self):
        for server in self.servers + [self.control]:
            server.start()
        return self

    def stop(self):
        for server in self.servers + [self.control]:
            server.stop()

    def environment(self):
        return {
            "KORVELL_OCR_BASE": "https://localhost:%d" % self.servers[0].port,
            "KORVELL_OCR_CA": self.to_windows_path(self.paths["ca.pem"]),
            "KORVELL_OCR_CA_DER": self.to_windows_path(self.paths["ca.der"]),
            "KORVELL_WRONG_CA": self.to_windows_path(self.paths["wrong-ca.pem"]),
            "KORVELL_WEB_HOST": "localhost:%d" % self.servers[1].port,
            "KORVELL_STANDIN_CONTROL": "http://localhost:%d" % self.control.port,
        }
