"""Stand-in of the program's own web service: "index.php" routed by its "class" and "type"
pairs, and file downloads under "/files/"."""
import base64
from urllib.parse import parse_qs

from .base import Answer, Service, pattern_bytes

# A 1 x 1 PNG, enough for the QR and avatar pictures.
SMALL_PNG = base64.b64decode(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")


class WebService(Service):
    def __init__(self):
        super().__init__("web")
        self.base_url = ""
        self.on_reset()

    def on_reset(self):
        with self.lock:
            self.files = {
                "qr.png": Answer(body=SMALL_PNG, content_type="image/png"),
                "photo.png": Answer(body=SMALL_PNG, content_type="image/png"),
                "setup.exe": Answer(body=pattern_bytes(256 * 1024), content_type="application/octet-stream"),
            }

    def put_file(self, name, answer):
        with self.lock:
            self.files[name] = answer

    def route_of(self, handler):
        path, _, query = handler.path.partition("?")
        if path == "/index.php":
            pairs = parse_qs(query, keep_blank_values=True)
            return "%s.%s" % ((pairs.get("class") or [""])[0], (pairs.get("type") or [""])[0])
        if path.startswith("/files/"):
            return "files/" + path[len("/files/"):]
        return "unknown"

    def default_answer(self, route, handler):
        if route.startswith("files/"):
            with self.lock:
                answer = self.files.get(route[len("files/"):])
            return answer or Answer(status=404, body="<html>404</html>", content_type="text/html")
        if route == "unknown":
            return Answer(status=404, body="<html><body>404 Not Found</body></html>", content_type="text/html")
        files = self.base_url + "/files/"
        defaults = {
            "System.GetConfig": {"success": True, "result": {
                "appId": "A1", "apiKey": "K1", "secretkey": "S1", "binding_phone": True}},
            "WeChat.GetCode": {"success": True, "result": files + "qr.png", "guid": "G1"},
            "WeChat.Polling": {"success": True, "result": {"status": "wait"}},
            "WeChat.GetUserInfo": {"success": True, "result": {
                "uid": "U1", "username": "张三", "open_key": "OK1", "open_id": "OI1",
                "phone": "13800000000", "photo": files + "photo.png"}},
            "WeChat.GetLoginStatus": {"success": True, "open_key": "OK1"},
            "Sms.getMsm": {"success": True, "result": {"status": True, "error_msg": ""}},
            "Sms.checkCode": {"success": True, "result": {"status": True, "error_msg": "", "user_id": "U1"}},
            "System.Upgrade": {"success": True, "url": files + "setup.exe", "size": "262144",
                               "msg": "发现新版本"},
            "System.Goto": None,
        }
        if route in defaults and defaults[route] is None:
            return Answer(body="<html><body>about</body></html>", content_type="text/html")
        return Answer.json(defaults.get(route, {"success": True}))
