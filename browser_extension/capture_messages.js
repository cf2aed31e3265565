// What the extension says to the capture host and what it shows of the
// answers: small pure functions, free of browser APIs, so that node's own
// test runner reaches them.

export const HOST_NAME = "com.vellumo.capture";

// Modes of the page messages: "0" lets the user's window preference decide
// between the form window and a silent save, "1" always saves silently.
export const MODE_BY_PREFERENCE = "0";
export const MODE_SILENT = "1";

// The browser refuses a message to the host above 64 MiB of JSON.
export const MAX_REQUEST_BYTES = 64 * 1024 * 1024;

// The session cookie of the web application.
export const SESSION_COOKIE = "JSESSIONID";

// Hosts of the local server that the extension may read cookies of without
// asking at run time (its host permissions).
const LOCAL_HOSTS = ["localhost", "127.0.0.1"];

// The sender number is the tab's id, so that a later save from the same tab
// refills the form window that tab opened. The channel carries a signed
// 32-bit number and -1 marks a free slot there: anything else (no tab, as
// for a cookie change) is sent as 0.
export function senderNumber(tabId) {
  return Number.isInteger(tabId) && tabId >= 0 && tabId <= 0x7fffffff ? tabId : 0;
}

export function helloRequest() {
  return { message: "hello" };
}

export function autosaveRequest(sender, mode, page) {
  return { message: "autosave", sender: senderNumber(sender), mode, url: page.url, title: page.title, content: page.content };
}

export function openRequest(sender, mode, page, cookies) {
  return { message: "open", sender: senderNumber(sender), mode, url: page.url, title: page.title, cookies };
}

export function addRequest(sender, cookies) {
  return { message: "add", sender: senderNumber(sender), cookies };
}

export function refreshRequest(sender, cookies) {
  return { message: "refresh", sender: senderNumber(sender), cookies };
}

export function clearRequest(sender) {
  return { message: "clear", sender: senderNumber(sender) };
}

// Bytes of the request as the browser frames it (UTF-8 JSON).
export function requestBytes(request) {
  return new TextEncoder().encode(JSON.stringify(request)).length;
}

// Cookies as a browser sends them: "name=value; name=value", in the order
// given.
export function joinCookies(cookies) {
  return cookies.map((cookie) => `${cookie.name}=${cookie.value}`).join("; ");
}

// The server address of the settings ("host" or "host:port"), checked
// before it goes into an address or a permission: a host name or IPv4
// address and an optional port. Null when it is anything else.
export function parseServer(server) {
  if (typeof server !== "string") return null;
  const match = /^([A-Za-z0-9](?:[A-Za-z0-9.-]{0,252}[A-Za-z0-9])?)(?::(\d{1,5}))?$/.exec(server.trim());
  if (!match) return null;
  const port = match[2] === undefined ? null : Number(match[2]);
  if (port !== null && (port < 1 || port > 65535)) return null;
  return { host: match[1].toLowerCase(), port, address: server.trim() };
}

// The address the web application's cookies belong to: its context path,
// where Tomcat puts JSESSIONID.
export function cookieUrl(server) {
  return `http://${server.address}/vellumo/`;
}

// The host permission that reading the server's cookies needs, and whether
// it must be asked for at run time (a server elsewhere than this machine).
export function serverOrigin(server) {
  return `http://${server.host}/*`;
}

export function needsRuntimePermission(server) {
  return !LOCAL_HOSTS.includes(server.host);
}

// True when a cookie is the web application's session cookie on the server.
export function isServerSessionCookie(cookie, server) {
  if (!cookie || cookie.name !== SESSION_COOKIE) return false;
  const domain = String(cookie.domain || "").toLowerCase().replace(/^\./, "");
  const path = String(cookie.path || "/");
  const pathFits = path === "/" || "/vellumo/".startsWith(path.endsWith("/") ? path : `${path}/`);
  const domainFits = cookie.hostOnly ? domain === server.host : server.host === domain || server.host.endsWith(`.${domain}`);
  return domainFits && pathFits;
}

// What a change of the session cookie asks of the service manager: a
// refresh when it was set, a clear when it went. A removal that only makes
// room for the new value ("overwrite") asks nothing, the setting follows.
export function sessionChange(change) {
  if (!change.removed) return "refresh";
  return change.cause === "overwrite" ? null : "clear";
}

// Texts the user reads, in the popup and the button's tooltip.
export const TEXTS = {
  sending: "正在发送……",
  sent: {
    save: "网页已发送到服务管理器。",
    silent: "网页已发送到服务管理器，正在静默保存。",
    add: "已请服务管理器打开添加数据窗口。",
  },
  hostMissing: "找不到Vellumo本机程序：请先启动服务管理器（它会为浏览器登记本机程序），然后再试。",
  hostEnded: "Vellumo本机程序意外结束，请再试一次。",
  hostSilent: "Vellumo本机程序没有回答，请再试一次。",
  failed: "操作失败，请再试一次。",
  noPage: "无法读取此网页的内容：浏览器自己的页面和未获准访问的网页不能保存。",
  pageTooLarge: "网页太大，无法发送到服务管理器。",
  noServer: "服务管理器没有设置服务器地址。",
  badServer: (server) => `服务器地址无效：${server}`,
  needPermission: (server) => `需要允许读取服务器 ${server} 的Cookie：请在弹出窗口中点击“允许”。`,
  badReply: "Vellumo本机程序的回答无法识别。",
};

// The error text for a host connection that ended without an answer, from
// the browser's own message.
export function hostErrorText(browserMessage) {
  const message = String(browserMessage || "");
  if (/not found|forbidden|no such native application|access to the specified native messaging host/i.test(message))
    return TEXTS.hostMissing;
  return TEXTS.hostEnded;
}

// The outcome of one reply: { ok, text }. A failed reply carries the host's
// own text for the user.
export function replyOutcome(reply, successText) {
  if (!reply || typeof reply !== "object" || typeof reply.ok !== "boolean") return { ok: false, text: TEXTS.badReply };
  if (!reply.ok) return { ok: false, text: typeof reply.error === "string" && reply.error ? reply.error : TEXTS.badReply };
  return { ok: true, text: successText };
}

// The button's badge for an outcome.
export function badgeFor(outcome) {
  return outcome.ok ? { text: "OK", color: "#2e7d32" } : { text: "!", color: "#c62828" };
}
