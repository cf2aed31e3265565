// The extension's messages to the capture host and the reading of its
// answers, without a browser.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  TEXTS, addRequest, autosaveRequest, clearRequest, cookieUrl, helloRequest,
  hostErrorText, isServerSessionCookie, joinCookies, needsRuntimePermission, openRequest, parseServer,
  refreshRequest, replyOutcome, requestBytes, senderNumber, serverOrigin, sessionChange,
} from "../capture_messages.js";

const page = { url: "http://127.0.0.1:8000/页面.html?a=1&b=2", title: "标题 😀", content: "<html>第一行\r\n第二行</html>" };

describe("requests", () => {
  test("carry exactly the host's fields, as JSON survives them", () => {
    const cases = [
      [helloRequest(), { message: "hello" }],
      [autosaveRequest(7, "0", page), { message: "autosave", sender: 7, mode: "0", url: page.url, title: page.title, content: page.content }],
      [autosaveRequest(7, "1", page), { message: "autosave", sender: 7, mode: "1", url: page.url, title: page.title, content: page.content }],
      [openRequest(7, "0", page, "a=1; JSESSIONID=X"), { message: "open", sender: 7, mode: "0", url: page.url, title: page.title, cookies: "a=1; JSESSIONID=X" }],
      [addRequest(7, "JSESSIONID=X"), { message: "add", sender: 7, cookies: "JSESSIONID=X" }],
      [refreshRequest(0, ""), { message: "refresh", sender: 0, cookies: "" }],
      [clearRequest(0), { message: "clear", sender: 0 }],
    ];
    for (const [request, expected] of cases) assert.deepEqual(JSON.parse(JSON.stringify(request)), expected);
  });

  test("a page's content is not among the open message's fields", () => {
    assert.equal("content" in openRequest(1, "0", page, ""), false);
  });

  test("the sender is the tab's id when it is a signed 32-bit number the channel can tell from a free slot", () => {
    const cases = [[1, 1], [0, 0], [2147483647, 2147483647], [2147483648, 0], [-1, 0], [1.5, 0], [undefined, 0], ["5", 0], [NaN, 0]];
    for (const [tabId, sender] of cases) assert.equal(senderNumber(tabId), sender, `tab ${tabId}`);
    assert.equal(clearRequest(-1).sender, 0);
  });

  test("size is counted in UTF-8 bytes of the JSON, as the browser frames it", () => {
    assert.equal(requestBytes({ t: "中" }), '{"t":""}'.length + 3);
    assert.equal(requestBytes({ t: "😀" }), '{"t":""}'.length + 4);
    assert.equal(requestBytes({ t: "\r\n" }), '{"t":"\\r\\n"}'.length);
  });
});

describe("cookies", () => {
  test("are joined as a browser sends them, in the order given", () => {
    const cases = [
      [[], ""],
      [[{ name: "JSESSIONID", value: "ABC" }], "JSESSIONID=ABC"],
      [[{ name: "a", value: "1" }, { name: "JSESSIONID", value: "x=y" }, { name: "c", value: "" }], "a=1; JSESSIONID=x=y; c="],
    ];
    for (const [cookies, joined] of cases) assert.equal(joinCookies(cookies), joined);
  });

  test("of the server's session only are followed", () => {
    const server = parseServer("127.0.0.1:8080");
    const named = parseServer("App.Example.com:80");
    const cookie = (fields) => ({ name: "JSESSIONID", domain: "127.0.0.1", hostOnly: true, path: "/vellumo", ...fields });
    const cases = [
      [cookie({}), server, true],
      [cookie({ path: "/" }), server, true],
      [cookie({ path: "/vellumo/" }), server, true],
      [cookie({ name: "JSESSIONID2" }), server, false],
      [cookie({ name: "jsessionid" }), server, false],
      [cookie({ path: "/other" }), server, false],
      [cookie({ path: "/vell" }), server, false],
      [cookie({ domain: "localhost" }), server, false],
      [cookie({ domain: ".example.com", hostOnly: false }), named, true],
      [cookie({ domain: "app.example.com" }), named, true],
      [cookie({ domain: "example.com", hostOnly: true }), named, false],
      [cookie({ domain: "ample.com", hostOnly: false }), named, false],
    ];
    for (const [c, s, followed] of cases) assert.equal(isServerSessionCookie(c, s), followed, JSON.stringify(c));
  });

  test("a set cookie refreshes, a removed one clears, an overwrite waits for the new value", () => {
    const cases = [
      [{ removed: false, cause: "explicit" }, "refresh"],
      [{ removed: true, cause: "explicit" }, "clear"],
      [{ removed: true, cause: "expired" }, "clear"],
      [{ removed: true, cause: "expired_overwrite" }, "clear"],
      [{ removed: true, cause: "evicted" }, "clear"],
      [{ removed: true, cause: "overwrite" }, null],
    ];
    for (const [change, what] of cases) assert.equal(sessionChange(change), what, change.cause);
  });
});

describe("server address", () => {
  test("is taken only as a host with an optional port", () => {
    assert.deepEqual(parseServer("127.0.0.1:8080"), { host: "127.0.0.1", port: 8080, address: "127.0.0.1:8080" });
    assert.deepEqual(parseServer(" Localhost "), { host: "localhost", port: null, address: "Localhost" });
    for (const bad of ["", ":80", "http://127.0.0.1", "a b", "h:0", "h:65536", "h:8080/x", "h/../x", "[::1]:80", "h:", "-h", null, 8080])
      assert.equal(parseServer(bad), null, String(bad));
  });

  test("gives the cookies' address and the permission to read them", () => {
    const local = parseServer("127.0.0.1:8080");
    const remote = parseServer("Server.Example.com:9090");
    assert.equal(cookieUrl(local), "http://127.0.0.1:8080/vellumo/");
    assert.equal(serverOrigin(remote), "http://server.example.com/*");
    assert.equal(needsRuntimePermission(local), false);
    assert.equal(needsRuntimePermission(parseServer("localhost")), false);
    assert.equal(needsRuntimePermission(remote), true);
  });
});

describe("answers", () => {
  test("show the host's own text when it failed and ours when it worked", () => {
    const cases = [
      [{ ok: true, result: 1 }, { ok: true, text: "sent" }],
      [{ ok: true, server: "127.0.0.1:8080", version: "1" }, { ok: true, text: "sent" }],
      [{ ok: false, error: "服务管理器没有运行" }, { ok: false, text: "服务管理器没有运行" }],
      [{ ok: false }, { ok: false, text: TEXTS.badReply }],
      [{ ok: "true" }, { ok: false, text: TEXTS.badReply }],
      [null, { ok: false, text: TEXTS.badReply }],
      ["ok", { ok: false, text: TEXTS.badReply }],
    ];
    for (const [reply, outcome] of cases) assert.deepEqual(replyOutcome(reply, "sent"), outcome, JSON.stringify(reply));
  });

  test("a connection that ended without one tells a missing host from one that stopped", () => {
    assert.equal(hostErrorText("Specified native messaging host not found."), TEXTS.hostMissing);
    assert.equal(hostErrorText("Access to the specified native messaging host is forbidden."), TEXTS.hostMissing);
    assert.equal(hostErrorText("No such native application com.vellumo.capture"), TEXTS.hostMissing);
    assert.equal(hostErrorText("Native host has exited."), TEXTS.hostEnded);
    assert.equal(hostErrorText(undefined), TEXTS.hostEnded);
  });
});
