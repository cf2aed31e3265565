#!/usr/bin/env python3
"""The browser extension end to end: Debian's chromium, with the unpacked
extension and a user-data folder of the test's own, saves a page through the
capture host, which a launcher runs under Wine, to the running service
manager, which posts it to the stand-in application server. Also the login:
a JSESSIONID set on the server's origin reaches the service manager as a
session refresh, and its removal as a session clear.

Run by CTest in the Windows tree, inside the Wine environment of the run
(WINEPREFIX, DISPLAY, a wineserver kept running).
"""
import argparse
import functools
import glob
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools_pipe import Browser  # noqa: E402

EXTENSION_ID = "cfhodjmgheecjeeocbjnbjlfiegdamdb"
PRODUCT_KEY = r"HKCU\SOFTWARE\VellumoAppStore"
TOMCAT_CLASSES = os.path.join("apache-tomcat-7.0.32", "webapps", "vellumo", "WEB-INF", "classes")
# The popup's texts for a sent page (capture_messages.js).
SENT_SAVE = "网页已发送到服务管理器。"
SENT_SILENT = "网页已发送到服务管理器，正在静默保存。"

# The page: Chinese text and a CR LF inside the text (written as character
# references: the HTML parser would turn a raw CR LF of the source into LF).
PAGE_TITLE = "维测页面：保存"
PAGE_HTML = ("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + PAGE_TITLE + "</title></head>"
             "<body><p>中文内容&#13;&#10;第二行 <b>粗体</b> 结束</p></body></html>")
PAGE_CONTENT = ("<html><head><meta charset=\"utf-8\"><title>" + PAGE_TITLE + "</title></head>"
                "<body><p>中文内容\r\n第二行 <b>粗体</b> 结束</p></body></html>")
# A page with a character outside GBK. The host writes GB18030; a system
# without that code page (Wine 8) cannot, and the host then refuses the page
# with its own error rather than save it with the character lost.
EMOJI_TITLE = "表情 😀"
EMOJI_HTML = ("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + EMOJI_TITLE + "</title></head>"
              "<body><p>笑脸 😀 在此</p></body></html>")
EMOJI_CONTENT = ("<html><head><meta charset=\"utf-8\"><title>" + EMOJI_TITLE + "</title></head>"
                 "<body><p>笑脸 😀 在此</p></body></html>")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def read_records(path):
    """The stand-in's records.dat: (status, target, body) of each record."""
    try:
        with open(path, "rb") as file:
            data = file.read()
    except FileNotFoundError:
        return []
    records, at = [], 0
    while at < len(data):
        end = data.index(b"\n", at)
        _, length, status, target = data[at:end].decode().split(" ", 3)
        body = data[end + 1:end + 1 + int(length)]
        records.append((int(status), target, body.decode("utf-8", "replace")))
        at = end + 1 + int(length) + 1
    return records


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class PageServer:
    """The test page on 127.0.0.1, from a thread."""

    def __init__(self, folder):
        for name, html in (("page.html", PAGE_HTML), ("emoji.html", EMOJI_HTML)):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as page:
                page.write(html)
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/page.html"
        self.emoji_url = f"http://127.0.0.1:{self.server.server_address[1]}/emoji.html"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Installation:
    """A demo installation in the Wine prefix with the stand-in server and the
    service manager running, its registry values put back at the end."""

    def __init__(self, options, scratch):
        self.wine = options.wine
        self.prefix = os.environ["WINEPREFIX"]
        self.name = f"vellumo-e2e-{os.getpid()}"
        self.folder = os.path.join(self.prefix, "drive_c", self.name)
        self.windows_folder = "C:\\" + self.name
        self.port = free_port()
        self.product = f"维测扩展{os.getpid()}"
        self.data = os.path.join(self.folder, "standin")
        self.processes = []
        self.saved_key = os.path.join(scratch, "product-key.reg")
        self.key_saved = self.run_wine("reg", "export", PRODUCT_KEY, "Z:" + self.saved_key.replace("/", "\\"), "/y") == 0

        classes = os.path.join(self.folder, TOMCAT_CLASSES)
        os.makedirs(classes)
        os.makedirs(self.data)
        self.write(os.path.join(self.folder, "webpage.config"),
                   f"[vellumo]\r\nproductName={self.product}\r\nstype=normal\r\nversion=7.2.0\r\n"
                   f"path1=127.0.0.1:{self.port}\r\n", "gb18030")
        self.write(os.path.join(classes, "system.config"),
                   f"[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort={self.port}\r\n", "gb18030")
        self.write(os.path.join(classes, "service.config"), "1,表单服务,7.2.0\r\n", "utf-8")
        self.write(os.path.join(self.data, "sessions.txt"), "e2e-login-1\r\n", "utf-8")
        # As installed: the host beside the service manager.
        shutil.copy(options.manager, os.path.join(self.folder, "VellumoAppServiceSetup.exe"))
        shutil.copy(options.host, os.path.join(self.folder, "VellumoCaptureHost.exe"))
        self.host_exe = self.windows_folder + "\\VellumoCaptureHost.exe"
        values = [("Path", self.windows_folder), ("AppServiceName", "VellumoE2eNoSuchService"), ("tip", "0"),
                  ("showdlg", "0"), ("autoflag", "1")]
        settings = os.path.join(scratch, "settings.reg")
        lines = ["Windows Registry Editor Version 5.00", "", "[" + PRODUCT_KEY.replace("HKCU", "HKEY_CURRENT_USER") + "]"]
        lines += ['"%s"="%s"' % (name, value.replace("\\", "\\\\")) for name, value in values]
        self.write(settings, "\r\n".join(lines) + "\r\n", "utf-16")
        assert self.run_wine("reg", "import", "Z:" + settings.replace("/", "\\")) == 0

    @staticmethod
    def write(path, text, encoding):
        with open(path, "wb") as out:
            out.write(text.encode(encoding))

    def run_wine(self, *arguments):
        # Wine's helper processes inherit the output: never a pipe to wait on.
        return subprocess.call([self.wine, *arguments], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, timeout=60)

    def set_value(self, name, value):
        assert self.run_wine("reg", "add", PRODUCT_KEY, "/v", name, "/d", value, "/f") == 0, name

    def value(self, name):
        # "reg query" writes UTF-16-less text in the console code page; to a file, never a pipe.
        out = os.path.join(self.data, "reg-query.txt")
        with open(out, "wb") as file:
            subprocess.call([self.wine, "reg", "query", PRODUCT_KEY, "/v", name], stdin=subprocess.DEVNULL,
                            stdout=file, stderr=subprocess.DEVNULL, timeout=60)
        with open(out, "rb") as file:
            match = re.search(rb"\s" + name.encode() + rb"\s+REG_SZ\s+(\S*)", file.read())
        return match.group(1).decode() if match else None

    def start(self, stand_in_exe):
        stand_in = os.path.join(self.folder, "stand_in_server.exe")
        shutil.copy(stand_in_exe, stand_in)
        self.spawn(stand_in, "--install", self.windows_folder, "--console")
        wait_for(lambda: self.read("status.txt").startswith("running"), 30, "the stand-in server")
        for old in self.manifests():
            os.remove(old)
        self.manager = self.spawn(self.windows_folder + "\\VellumoAppServiceSetup.exe")
        # The manager registers the host right after its window exists.
        return wait_for(self.manifests, 30, "the service manager's host registration")[0]

    def manifests(self):
        return glob.glob(os.path.join(self.prefix, "drive_c", "users", "*", "AppData", "Local", "VellumoAppStore",
                                      "NativeMessagingHosts", "com.vellumo.capture.json"))

    def spawn(self, *command):
        process = subprocess.Popen([self.wine, *command], cwd=self.folder, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def read(self, name):
        try:
            with open(os.path.join(self.data, name), "rb") as file:
                return file.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def records(self):
        return read_records(os.path.join(self.data, "records.dat"))

    def close(self):
        open(os.path.join(self.data, "stop-now"), "w").close()
        for process in reversed(self.processes):
            try:
                process.wait(3)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.run_wine("reg", "delete", PRODUCT_KEY, "/f")
        if self.key_saved:
            self.run_wine("reg", "import", "Z:" + self.saved_key.replace("/", "\\"))
        shutil.rmtree(self.folder, ignore_errors=True)


class ExtensionEndToEnd(unittest.TestCase):
    options = None

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="vellumo-e2e-")
        cls.install = Installation(cls.options, cls.scratch)
        cls.registered = cls.install.start(cls.options.stand_in)
        cls.pages = PageServer(os.path.join(cls.scratch))
        cls.browser = cls.start_browser()
        cls.browser.send("Target.createTarget", {"url": cls.pages.url})
        cls.browser.send("Target.createTarget", {"url": cls.pages.emoji_url})
        popup = cls.browser.send("Target.createTarget", {"url": f"chrome-extension://{EXTENSION_ID}/popup.html"})
        cls.popup = cls.browser.send("Target.attachToTarget", {"targetId": popup["targetId"], "flatten": True})["sessionId"]
        cls.wait_for_popup()
        cls.tab = cls.tab_of(cls.pages.url)
        cls.emoji_tab = cls.tab_of(cls.pages.emoji_url)
        server = cls.browser.send("Target.createTarget", {"url": f"http://127.0.0.1:{cls.install.port}/vellumo/login.jsp"})
        cls.server_page = cls.browser.send("Target.attachToTarget", {"targetId": server["targetId"], "flatten": True})["sessionId"]
        cls.browser.wait_until(cls.server_page, "document.readyState === 'complete' && location.pathname.endsWith('login.jsp')")

    @classmethod
    def tearDownClass(cls):
        for close in (lambda: cls.browser.close(), lambda: cls.pages.close(), lambda: cls.install.close()):
            try:
                close()
            except Exception as error:  # the others are still closed
                print("clean-up:", error, file=sys.stderr)
        shutil.rmtree(cls.scratch, ignore_errors=True)

    @classmethod
    def start_browser(cls):
        profile = os.path.join(cls.scratch, "profile")
        hosts = os.path.join(profile, "NativeMessagingHosts")
        os.makedirs(hosts)
        # The launcher runs the Windows host under Wine, stdin and stdout
        # passed through, and notes each run's end for the test to wait on.
        launcher = os.path.join(cls.scratch, "capture-host.sh")
        cls.runs = os.path.join(cls.scratch, "host-runs.txt")
        with open(launcher, "w") as script:
            script.write("#!/bin/sh\n"
                         f"export WINEPREFIX='{os.environ['WINEPREFIX']}' WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8\n"
                         f"'{cls.options.wine}' '{cls.install.host_exe}' \"$@\"\n"
                         "status=$?\n"
                         f"echo \"end $status\" >>'{cls.runs}'\n"
                         "exit $status\n")
        os.chmod(launcher, 0o755)
        with open(os.path.join(hosts, "com.vellumo.capture.json"), "w") as manifest:
            json.dump({"name": "com.vellumo.capture", "description": "capture host under Wine", "path": launcher,
                       "type": "stdio", "allowed_origins": [f"chrome-extension://{EXTENSION_ID}/"]}, manifest)
        extension = cls.options.extension
        return Browser(cls.options.chromium, [
            "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}", f"--load-extension={extension}", f"--disable-extensions-except={extension}",
            "about:blank"], os.path.join(cls.scratch, "chromium.log"))

    @classmethod
    def tab_of(cls, url):
        return cls.browser.wait_until(
            cls.popup, f"chrome.tabs.query({{url: {json.dumps(url)}, status: 'complete'}}).then(t => t[0]?.id)")

    @classmethod
    def wait_for_popup(cls):
        cls.browser.wait_until(cls.popup, "location.protocol === 'chrome-extension:' && typeof chrome.tabs === 'object'"
                                          " && document.readyState === 'complete'")

    def host_runs(self):
        try:
            with open(self.runs) as file:
                return file.read().count("end ")
        except FileNotFoundError:
            return 0

    def set_login_cookie(self, script):
        """Runs `script` on the server's own page and waits for the host run it causes."""
        runs = self.host_runs()
        self.browser.evaluate(self.server_page, script)
        wait_for(lambda: self.host_runs() > runs, 60, "the host run of the cookie change")

    def run_action(self, action, tab=None):
        tab = self.tab if tab is None else tab
        return self.browser.evaluate(
            self.popup, f"chrome.runtime.sendMessage({{action: {json.dumps(action)}, tabId: {tab}}})", timeout=90)

    def wait_for_records(self, count):
        return wait_for(lambda: len(self.install.records()) >= count and self.install.records(), 60,
                        f"{count} records at the stand-in server")

    def check_page_record(self, record, url, title, content):
        status, target, body = record
        self.assertEqual(status, 201, body)
        self.assertIn("/records?serviceId=", target)
        self.assertIn("<![CDATA[" + url + "]]>", body)
        self.assertIn("<![CDATA[" + title + "]]>", body)
        self.assertIn(content + "]]>", body)

    def test_1_registration_by_the_service_manager_names_the_host_and_the_extension(self):
        with open(self.registered, encoding="utf-8") as file:
            manifest = json.load(file)
        self.assertEqual(manifest["name"], "com.vellumo.capture")
        self.assertEqual(manifest["path"], self.install.host_exe)
        self.assertEqual(manifest["allowed_origins"], [f"chrome-extension://{EXTENSION_ID}/"])

    def test_2_login_cookie_reaches_the_manager_and_a_silent_save_uses_its_session(self):
        self.set_login_cookie("document.cookie = 'JSESSIONID=e2e-login-1; path=/vellumo'")
        # The silent save carries no cookies: the session it is saved with
        # came through the refresh.
        outcome = self.run_action("silent")
        self.assertEqual(outcome, {"ok": True, "text": SENT_SILENT})
        records = self.wait_for_records(1)
        self.check_page_record(records[0], self.pages.url, PAGE_TITLE, PAGE_CONTENT)
        self.assertIn("addRecordWebPage.jsp;jsessionid=e2e-login-1", self.install.read("requests.log"))

    def test_3_save_page_arrives_intact_and_the_popup_and_badge_report_it(self):
        before = len(self.install.records())
        outcome = self.run_action("save")
        self.assertEqual(outcome, {"ok": True, "text": SENT_SAVE})
        records = self.wait_for_records(before + 1)
        self.check_page_record(records[before], self.pages.url, PAGE_TITLE, PAGE_CONTENT)
        self.assertEqual(self.browser.evaluate(self.popup, "chrome.action.getBadgeText({})"), "OK")
        self.browser.send("Page.reload", {}, self.popup)
        self.wait_for_popup()
        status = self.browser.wait_until(
            self.popup, "document.getElementById('status').textContent && "
                        "[document.getElementById('status').textContent, document.getElementById('status').className]")
        self.assertEqual(status, [SENT_SAVE, "ok"])

    def test_4_a_character_outside_gbk_is_saved_whole_or_refused_never_lost(self):
        before = len(self.install.records())
        outcome = self.run_action("silent", self.emoji_tab)
        if outcome["ok"]:  # a system with GB18030 (Windows)
            self.assertEqual(outcome["text"], SENT_SILENT)
            records = self.wait_for_records(before + 1)
            self.check_page_record(records[before], self.pages.emoji_url, EMOJI_TITLE, EMOJI_CONTENT)
        else:  # Wine 8: the host's own text, nothing sent
            self.assertIn("GB18030", outcome["text"])
            self.assertEqual(self.browser.evaluate(self.popup, "chrome.action.getBadgeText({})"), "!")
            time.sleep(1)
            self.assertEqual(len(self.install.records()), before)

    def test_5_logout_clears_the_session(self):
        self.install.set_value("autoflag", "1")
        self.set_login_cookie("document.cookie = 'JSESSIONID=; path=/vellumo; max-age=0'")
        self.assertEqual(self.install.value("autoflag"), "0")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine", required=True)
    parser.add_argument("--manager", required=True, help="VellumoAppServiceSetup.exe")
    parser.add_argument("--host", required=True, help="VellumoCaptureHost.exe")
    parser.add_argument("--stand-in", required=True, help="stand_in_server.exe")
    parser.add_argument("--extension", required=True, help="the extension's folder")
    parser.add_argument("--chromium", default="chromium")
    ExtensionEndToEnd.options, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
