"""A small client of chromium's DevTools protocol, with only the standard
library: starts a headless chromium, opens a page (or more tabs), evaluates
expressions and sends input events as a user makes them: keys, the mouse,
fingers on a touch screen."""
import base64
import json
import os
import re
import socket
import struct
import subprocess
import time


def _http(port, path, method="GET"):
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(("%s %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" % (method, path)).encode())
        data = b""
        while b"\r\n\r\n" not in data:
            data += s.recv(65536)
        head, body = data.split(b"\r\n\r\n", 1)
        length = int(re.search(rb"(?i)content-length:\s*(\d+)", head).group(1))
        while len(body) < length:
            body += s.recv(65536)
    return body.decode()


class Tab:
    """One page of the browser over its own connection. What the page
    reports unasked (exceptions, console messages, once their domains are
    enabled) is kept in self.events as (method, params)."""

    def __init__(self, port, url):
        self.port = port
        self.events = []
        self.next_id = 0
        path = re.sub(r"^ws://[^/]+", "", url)
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=120)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, port, key)).encode())
        reply = b""
        while b"\r\n\r\n" not in reply:
            reply += self.sock.recv(1)
        if b" 101 " not in reply.split(b"\r\n", 1)[0]:
            raise RuntimeError("no DevTools connection")

    def _recv_exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("DevTools connection closed")
            data += chunk
        return data

    def _receive(self):
        message = b""
        while True:
            head = self._recv_exact(2)
            length = head[1] & 127
            if length == 126:
                length = struct.unpack(">H", self._recv_exact(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._recv_exact(8))[0]
            message += self._recv_exact(length)
            if head[0] & 0x80:
                return json.loads(message)

    def call(self, method, **params):
        self.next_id += 1
        body = json.dumps({"id": self.next_id, "method": method, "params": params}).encode()
        mask = os.urandom(4)
        if len(body) < 126:
            head = struct.pack(">BB", 0x81, 0x80 | len(body))
        elif len(body) < 65536:
            head = struct.pack(">BBH", 0x81, 0x80 | 126, len(body))
        else:
            head = struct.pack(">BBQ", 0x81, 0x80 | 127, len(body))
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(body)))
        while True:
            reply = self._receive()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append((reply["method"], reply.get("params", {})))

    def evaluate(self, expression, awaiting=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=awaiting)
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, awaiting=False):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression, awaiting)
            if value:
                return value
            time.sleep(0.1)
        return None

    def key(self, code, key, text=None, key_code=0):
        params = {"code": code, "key": key, "windowsVirtualKeyCode": key_code}
        if text:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", type="keyDown", **params)
        self.call("Input.dispatchKeyEvent", type="keyUp", **params)

    def touch(self, kind, points):
        """A touch event: kind touchStart, touchMove or touchEnd; points the
        fingers on the glass after it, as (id, x, y) in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": ident, "radiusX": 4, "radiusY": 4, "force": 1}
                               for ident, x, y in points])

    def tap(self, x, y, hold_s=0.02):
        self.touch("touchStart", [(0, x, y)])
        time.sleep(hold_s)
        self.touch("touchEnd", [])

    def touch_screen(self, width, height, scale=1, mobile=False):
        """The page as a touch screen of this size shows it."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=mobile)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


class Browser(Tab):
    def __init__(self, profile, width=1280, height=960):
        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + str(profile),
             "--window-size=%d,%d" % (width, height), "--remote-debugging-port=0", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.tabs = []
        port_file = os.path.join(str(profile), "DevToolsActivePort")
        deadline = time.time() + 60
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.time() > deadline or self.process.poll() is not None:
                self.process.kill()
                self.process.wait()
                raise RuntimeError("chromium did not start")
            time.sleep(0.1)
        port = int(open(port_file).read().split()[0])
        targets = json.loads(_http(port, "/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        Tab.__init__(self, port, page["webSocketDebuggerUrl"])

    def new_tab(self, url="about:blank"):
        """Another tab of the same browser, and so of the same profile."""
        target = json.loads(_http(self.port, "/json/new?" + url, "PUT"))
        tab = Tab(self.port, target["webSocketDebuggerUrl"])
        self.tabs.append(tab)
        return tab

    def close(self):
        try:
            for tab in self.tabs:
                tab.sock.close()
            self.sock.close()
        finally:
            self.process.terminate()
            self.process.wait(timeout=30)
