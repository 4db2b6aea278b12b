"""Shared machinery of the local stand-in services: a request log, per-route scripts of
answers, and the fault modes the clients must survive."""
import base64
import json
import select
import socket
import ssl
import struct
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit


class Answer:
    """One scripted answer. `fault` is one of None, "reset" (close the connection without a
    reply), "cut" (announce more bytes than are sent, then close), "hang" (say nothing, then
    close the connection) or "stall" (announce the whole body, send its first half, then send
    nothing more and close). A hang or stall holds its connection until `hang_seconds` pass, the
    server stops, the client hangs up (noted in the request's log entry as "hung_up") or a test
    drops the held connections. A `repeat` answer stays at the head of its route's queue and
    answers every request of the route until the next reset. An answer `until_released` waits,
    after its delay, until a test releases the service's waiting answers (or `hang_seconds`
    pass), then goes out as scripted; a client that hangs up meanwhile gets nothing."""

    def __init__(self, status=200, body=b"", content_type="application/json; charset=utf-8",
                 fault=None, delay=0.0, chunked=False, chunks=1, chunk_delay=0.0,
                 hang_seconds=30.0, headers=None, repeat=False, until_released=False):
        self.status = status
        self.body = body if isinstance(body, bytes) else body.encode("utf-8")
        self.content_type = content_type
        self.fault = fault
        self.delay = delay
        self.chunked = chunked
        self.chunks = max(1, chunks)
        self.chunk_delay = chunk_delay
        self.hang_seconds = hang_seconds
        self.headers = headers or {}
        self.repeat = repeat
        self.until_released = until_released

    @classmethod
    def from_spec(cls, spec):
        """Builds an answer from its JSON form, as the control interface receives it:
        {"status": 200, "json": {...} | "body": "text" | "base64": "bytes" | "size": N, "fault": ...}."""
        spec = dict(spec)
        if "base64" in spec:
            body = base64.b64decode(spec.pop("base64"))
        elif "json" in spec:
            body = json.dumps(spec.pop("json"), ensure_ascii=False).encode("utf-8")
        elif "size" in spec:
            body = pattern_bytes(spec.pop("size"))
        else:
            body = spec.pop("body", "").encode("utf-8")
        return cls(body=body, **spec)

    @classmethod
    def json(cls, value, status=200):
        return cls(status=status, body=json.dumps(value, ensure_ascii=False).encode("utf-8"))


PATTERN_PERIOD = bytes((i * 31 + 7) % 251 for i in range(251))


def pattern_bytes(size):
    """Deterministic bytes that tests can recompute: byte i is i * 31 + 7 modulo 251. Repeats
    every 251 bytes, which makes a download of tens of megabytes quick to build."""
    return (PATTERN_PERIOD * (size // 251 + 1))[:size]


class Service:
    """State of one stand-in: the log of raw requests, the scripted answers per route, the
    number of TLS handshakes and how connections are kept between requests."""

    def __init__(self, name):
        self.name = name
        self.lock = threading.Lock()
        self.log = []
        self.scripts = {}
        self.stopping = threading.Event()
        self.connections = 0
        self.held = set()  # an event per held connection, set to drop it
        self.waiting = set()  # an event per answer waiting until released, set to release it
        self.reset_connections()

    def reset_connections(self):
        with self.lock:
            self.handshakes = 0
            # False: every answer says "Connection: close" and the connection ends after it.
            self.keep_alive = True
            # Seconds a kept connection may wait for its next request before the server closes
            # it without a word, as servers do; None waits for good.
            self.idle_timeout = None

    def reset(self):
        with self.lock:
            self.log.clear()
            self.scripts.clear()
        self.reset_connections()
        self.on_reset()

    def on_reset(self):
        pass

    def configure(self, settings):
        """Settings every service takes: "keep_alive" (bool) and "idle_timeout" (seconds)."""
        with self.lock:
            if "keep_alive" in settings:
                self.keep_alive = bool(settings["keep_alive"])
            if "idle_timeout" in settings:
                self.idle_timeout = settings["idle_timeout"]

    def number_connection(self):
        """A number for a new connection, counted from 1 for the life of the service: the log
        tells by it which requests came over one kept connection."""
        with self.lock:
            self.connections += 1
            return self.connections

    def count_handshake(self):
        with self.lock:
            self.handshakes += 1

    def handshake_count(self):
        with self.lock:
            return self.handshakes

    def connection_settings(self):
        with self.lock:
            return self.keep_alive, self.idle_timeout

    def script(self, route, answers):
        with self.lock:
            self.scripts.setdefault(route, []).extend(answers)

    def next_scripted(self, route):
        with self.lock:
            queue = self.scripts.get(route)
            if not queue:
                return None
            return queue[0] if queue[0].repeat else queue.pop(0)

    def record(self, entry):
        with self.lock:
            self.log.append(entry)

    def note(self, entry, key, value):
        """Adds to a logged request what happened to it later."""
        with self.lock:
            entry[key] = value

    def log_entries(self):
        with self.lock:
            return [dict(entry) for entry in self.log]

    def hold_connection(self, dropped):
        with self.lock:
            self.held.add(dropped)

    def release_connection(self, dropped):
        with self.lock:
            self.held.discard(dropped)

    def drop_held(self):
        """Ends every hang and stall under way: their connections close without a word."""
        with self.lock:
            for dropped in self.held:
                dropped.set()

    def add_waiting(self, released):
        with self.lock:
            self.waiting.add(released)

    def remove_waiting(self, released):
        with self.lock:
            self.waiting.discard(released)

    def release_waiting(self):
        """Sends the answers that wait until released."""
        with self.lock:
            for released in self.waiting:
                released.set()

    def route_of(self, handler):
        raise NotImplementedError

    def default_answer(self, route, handler):
        raise NotImplementedError

    def answer(self, handler):
        route = self.route_of(handler)
        scripted = self.next_scripted(route)
        return scripted if scripted is not None else self.default_answer(route, handler)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandIn/1"
    # Headers and body go out in separate writes; with Nagle's algorithm the body of a kept-alive
    # connection would wait for the client's delayed acknowledgement.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        service = self.server.service
        self.connection_number = service.number_connection()
        if isinstance(self.connection, ssl.SSLSocket):
            # Made here rather than on the first read, so that each completed one is counted.
            self.connection.do_handshake()
            service.count_handshake()

    def handle_one(self):
        self.requests_on_connection = getattr(self, "requests_on_connection", 0) + 1
        body = b""
        length = self.headers.get("Content-Length")
        if length:
            body = self.rfile.read(int(length))
        parts = urlsplit(self.path)
        service = self.server.service
        self.request_body = body
        self.log_entry = {
            "route": service.route_of(self),
            "method": self.command,
            "target": self.path,
            "path": parts.path,
            "query": parts.query,
            "headers": {k: v for k, v in self.headers.items()},
            "body": body.decode("latin-1"),
            "connection": self.connection_number,
            # The request's place among those that came over its connection, from 1.
            "on_connection": self.requests_on_connection,
        }
        service.record(self.log_entry)
        self.send_answer(service.answer(self))
        _, idle_timeout = service.connection_settings()
        if idle_timeout is not None:
            # Bounds the wait for the next request on this connection.
            self.connection.settimeout(idle_timeout)

    do_GET = handle_one
    do_POST = handle_one

    def send_answer(self, answer):
        if answer.delay:
            time.sleep(answer.delay)
        if answer.until_released and not self.wait_for_release(answer.hang_seconds):
            self.close_connection = True
            return
        if answer.fault == "reset":
            # SO_LINGER with a zero timeout makes close() send a reset.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            self.connection.close()
            return
        if answer.fault == "hang":
            self.hold(answer.hang_seconds)
            self.close_connection = True
            return
        self.send_response(answer.status)
        self.send_header("Content-Type", answer.content_type)
        for key, value in answer.headers.items():
            self.send_header(key, value)
        keep_alive, _ = self.server.service.connection_settings()
        if not keep_alive:
            self.send_header("Connection", "close")  # also ends the connection after this answer
        body = answer.body
        if answer.fault in ("cut", "stall"):
            self.send_header("Content-Length", str(len(body) + (1000 if answer.fault == "cut" else 0)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            if answer.fault == "stall":
                self.hold(answer.hang_seconds)
            self.close_connection = True
            return
        if answer.chunked:
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for piece in split(body, answer.chunks):
                if piece:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                    self.wfile.flush()
                if answer.chunk_delay:
                    time.sleep(answer.chunk_delay)
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            pieces = split(body, answer.chunks)
            for piece in pieces:
                self.wfile.write(piece)
                self.wfile.flush()
                if answer.chunk_delay:
                    time.sleep(answer.chunk_delay)

    def hold(self, seconds):
        """Says nothing more for `seconds`, or until the server stops, the client hangs up or a
        test drops the held connections."""
        service = self.server.service
        dropped = threading.Event()
        service.hold_connection(dropped)
        try:
            self.wait_silently(seconds, dropped)
        finally:
            service.release_connection(dropped)

    def wait_for_release(self, seconds):
        """Says nothing until a test releases the waiting answers or `seconds` pass; false when
        the client hung up or the server stops meanwhile."""
        service = self.server.service
        released = threading.Event()
        service.add_waiting(released)
        try:
            return self.wait_silently(seconds, released)
        finally:
            service.remove_waiting(released)

    def wait_silently(self, seconds, ended):
        """Waits until `ended` is set or `seconds` pass (true), or until the server stops or the
        client hangs up (false)."""
        service = self.server.service
        deadline = time.monotonic() + seconds
        while not service.stopping.is_set():
            left = deadline - time.monotonic()
            if ended.is_set() or left <= 0:
                return True
            readable, _, _ = select.select([self.connection], [], [], min(left, 0.02))
            if readable:
                # A client waiting for its answer sends nothing more: its side has closed.
                service.note(self.log_entry, "hung_up", True)
                return False
        return False


def split(data, count):
    size = max(1, -(-len(data) // count))
    return [data[i:i + size] for i in range(0, len(data), size)] or [b""]


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, service, ssl_context=None, host="127.0.0.1"):
        super().__init__((host, 0), Handler)
        self.service = service
        self.ssl_context = ssl_context

    def get_request(self):
        sock, address = self.socket.accept()
        if self.ssl_context is not None:
            # The handshake runs on the handler's thread, so a client that stalls in it
            # cannot hold up the accept loop.
            sock = self.ssl_context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    def handle_error(self, request, client_address):
        # Refused certificates and reset connections are what the fault tests provoke.
        pass

    @property
    def port(self):
        return self.server_address[1]

    def start(self):
        thread = threading.Thread(target=self.serve_forever, name=self.service.name, daemon=True)
        thread.start()
        return self

    def stop(self):
        self.service.stopping.set()
        self.shutdown()
        self.server_close()
