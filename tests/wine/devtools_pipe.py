"""A small client of the DevTools protocol over chromium's debugging pipe
(--remote-debugging-pipe): requests and events are JSON texts, each ended by
a NUL byte, on the child's descriptors 3 (to the browser) and 4 (from it).
"""
import json
import os
import select
import subprocess
import time


class DevToolsError(Exception):
    pass


class Browser:
    """A chromium started with the pipe; `arguments` are its other switches."""

    def __init__(self, executable, arguments, log_path, env=None):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def give_pipe_to_child():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self._log = open(log_path, "wb")
        self.process = subprocess.Popen(
            [executable, "--remote-debugging-pipe", *arguments], pass_fds=(3, 4), preexec_fn=give_pipe_to_child,
            stdin=subprocess.DEVNULL, stdout=self._log, stderr=subprocess.STDOUT, env=env)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close", timeout=10)
            except (DevToolsError, OSError):
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        self._log.close()

    def send(self, method, params=None, session=None, timeout=30):
        """Sends one command and returns its result; DevToolsError on an error answer."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        answer = self._read_until(lambda m: m.get("id") == self._next_id, timeout)
        if "error" in answer:
            raise DevToolsError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def wait_for_event(self, method, condition=lambda params: True, timeout=30):
        for event in self.events:
            if event["method"] == method and condition(event.get("params", {})):
                self.events.remove(event)
                return event["params"]
        event = self._read_until(lambda m: m.get("method") == method and condition(m.get("params", {})), timeout)
        return event["params"]

    def evaluate(self, session, expression, timeout=30):
        """The value of a JavaScript expression (awaited) in an attached target."""
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True, "returnByValue": True},
                           session, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise DevToolsError(details.get("exception", {}).get("description") or details.get("text"))
        return result["result"].get("value")

    def wait_until(self, session, expression, timeout=30):
        """Evaluates `expression` until it gives a true value, which is returned."""
        deadline = time.monotonic() + timeout
        last_error = None
        while time.monotonic() < deadline:
            try:
                value = self.evaluate(session, expression, timeout=max(deadline - time.monotonic(), 1))
                if value:
                    return value
            except DevToolsError as error:  # a page still loading, a context going
                last_error = error
            time.sleep(0.2)
        raise DevToolsError(f"never true: {expression} ({last_error})")

    def _read_until(self, matches, timeout):
        deadline = time.monotonic() + timeout
        while True:
            while b"\0" in self._buffer:
                text, self._buffer = self._buffer.split(b"\0", 1)
                message = json.loads(text)
                if matches(message):
                    return message
                if "method" in message:
                    self.events.append(message)
            left = deadline - time.monotonic()
            if left <= 0:
                raise DevToolsError("no answer from the browser in time")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 16)
                if not chunk:
                    raise DevToolsError("the browser closed its pipe")
                self._buffer += chunk
