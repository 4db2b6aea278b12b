"""The control interface through which a test steers the stand-ins, over plain HTTP:

  POST /reset                         forget logs, scripts and settings of every service
  POST /script/<service>/<route>      queue answers (a JSON list of answer specs) for a route
  POST /configure/<service>           service settings (a JSON object); every service takes
                                      "keep_alive" and "idle_timeout" (see base.Service)
  POST /file/<name>                   serve a download (an answer spec) under /files/<name>
  POST /drop/<service>                end the hangs and stalls under way: their connections close
                                      without a word
  POST /release/<service>             send the answers that wait until released
  GET  /log/<service>                 the raw requests received so far, as a JSON list: method,
                                      target, path, query, headers, body, route, the connection's
                                      number and the request's place on it, "hung_up" when the
                                      client closed while its request was held
  GET  /handshakes/<service>          the number of TLS handshakes completed since the last reset

Routes: "token" and the endpoint names for the OCR service; "<class>.<type>" and
"files/<name>" for the web service."""
import json
from http.server import BaseHTTPRequestHandler

from .base import Answer, Server, Service


class ControlHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, value):
        body = json.dumps(value, ensure_ascii=False).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        services = self.server.services
        if len(parts) == 2 and parts[0] == "log" and parts[1] in services:
            self.reply(200, services[parts[1]].log_entries())
        elif len(parts) == 2 and parts[0] == "handshakes" and parts[1] in services:
            self.reply(200, services[parts[1]].handshake_count())
        else:
            self.reply(404, {"error": "unknown control path"})

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        payload = json.loads(self.rfile.read(length) or b"null")
        parts = self.path.strip("/").split("/", 2)
        services = self.server.services
        try:
            if parts == ["reset"]:
                for service in services.values():
                    service.reset()
            elif parts[0] == "script" and len(parts) == 3 and parts[1] in services:
                specs = payload if isinstance(payload, list) else [payload]
                services[parts[1]].script(parts[2], [Answer.from_spec(s) for s in specs])
            elif parts[0] == "configure" and len(parts) == 2 and parts[1] in services:
                services[parts[1]].configure(payload)
            elif parts[0] == "drop" and len(parts) == 2 and parts[1] in services:
                services[parts[1]].drop_held()
            elif parts[0] == "release" and len(parts) == 2 and parts[1] in services:
                services[parts[1]].release_waiting()
            elif parts[0] == "file" and len(parts) == 2 and "web" in services:
                services["web"].put_file(parts[1], Answer.from_spec(payload))
            else:
                self.reply(404, {"error": "unknown control path"})
                return
        except (TypeError, ValueError, KeyError) as error:
            self.reply(400, {"error": str(error)})
            return
        self.reply(200, {"ok": True})


class ControlServer(Server):
    def __init__(self, services):
        super().__init__(Service("control"))
        self.RequestHandlerClass = ControlHandler
        self.services = services
