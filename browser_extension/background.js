// The extension's background: the popup's, context menu's and keyboard's
// actions, and the session following the browser's login. It keeps nothing
// between events (the browser may stop it at any time); the last outcome
// stays on the button, in its badge and tooltip.
import {
  HOST_NAME, MAX_REQUEST_BYTES, MODE_BY_PREFERENCE, MODE_SILENT, SESSION_COOKIE, TEXTS,
  addRequest, autosaveRequest, badgeFor, clearRequest, cookieUrl, helloRequest, hostErrorText,
  isServerSessionCookie, joinCookies, needsRuntimePermission, openRequest, parseServer,
  refreshRequest, replyOutcome, requestBytes, serverOrigin, sessionChange,
} from "./capture_messages.js";

const MENU_ITEMS = [
  { id: "save", title: "保存网页" },
  { id: "silent", title: "静默保存" },
  { id: "add", title: "添加数据" },
];

// How long a reply may take: a page of 64 MiB converted and handed over.
const REPLY_TIMEOUT_MS = 120000;

// An error whose message is already the user's text; `origin` names a host
// permission that the user may grant in the popup to get past it.
class UserError extends Error {
  constructor(text, origin = null) {
    super(text);
    this.origin = origin;
  }
}

// One connection to the host for the requests of one action: the host
// answers each request with one reply, in order, and ends with its input.
function openHost() {
  const port = chrome.runtime.connectNative(HOST_NAME);
  const waiting = [];
  let endedText = null;
  port.onMessage.addListener((reply) => waiting.shift()?.resolve(reply));
  port.onDisconnect.addListener((disconnected) => {
    // Chromium reports why in lastError, Firefox on the port.
    const why = chrome.runtime.lastError?.message ?? disconnected?.error?.message;
    endedText = hostErrorText(why);
    for (const request of waiting.splice(0)) request.reject(new UserError(endedText));
  });
  return {
    async request(message) {
      if (endedText) throw new UserError(endedText);
      if (requestBytes(message) > MAX_REQUEST_BYTES) throw new UserError(TEXTS.pageTooLarge);
      let timer;
      const reply = await new Promise((resolve, reject) => {
        waiting.push({ resolve, reject });
        port.postMessage(message);
        // The host's own waits are bounded; this only ends a host that hangs.
        timer = setTimeout(() => reject(new UserError(TEXTS.hostSilent)), REPLY_TIMEOUT_MS);
      }).finally(() => clearTimeout(timer));
      const outcome = replyOutcome(reply, "");
      if (!outcome.ok) throw new UserError(outcome.text);
      return reply;
    },
    close() {
      port.disconnect();
    },
  };
}

// The server address that the host reads from the settings, checked.
async function askServer(host) {
  const reply = await host.request(helloRequest());
  if (typeof reply.server !== "string" || reply.server === "") throw new UserError(TEXTS.noServer);
  const server = parseServer(reply.server);
  if (!server) throw new UserError(TEXTS.badServer(reply.server));
  return server;
}

// The browser's cookies for the server, joined as the browser sends them.
async function serverCookies(server) {
  if (needsRuntimePermission(server) && !(await chrome.permissions.contains({ origins: [serverOrigin(server)] })))
    throw new UserError(TEXTS.needPermission(server.address), serverOrigin(server));
  return joinCookies(await chrome.cookies.getAll({ url: cookieUrl(server) }));
}

// The page as it is now: address, title and the document's HTML.
async function capturePage(tabId) {
  try {
    const [frame] = await chrome.scripting.executeScript({
      target: { tabId },
      func: () => ({ url: document.URL, title: document.title, content: document.documentElement.outerHTML }),
    });
    if (frame?.result && typeof frame.result.content === "string") return frame.result;
  } catch {
    // A page of the browser's own, or one the extension may not read.
  }
  throw new UserError(TEXTS.noPage);
}

const ACTIONS = {
  // The page with the session first, then its content: the window
  // preference decides between the form window and a silent save.
  async save(host, tabId) {
    const page = await capturePage(tabId);
    const cookies = await serverCookies(await askServer(host));
    await host.request(openRequest(tabId, MODE_BY_PREFERENCE, page, cookies));
    await host.request(autosaveRequest(tabId, MODE_BY_PREFERENCE, page));
  },
  async silent(host, tabId) {
    await host.request(autosaveRequest(tabId, MODE_SILENT, await capturePage(tabId)));
  },
  async add(host, tabId) {
    const cookies = await serverCookies(await askServer(host));
    await host.request(addRequest(tabId, cookies));
  },
};

async function showOutcome(outcome) {
  const badge = badgeFor(outcome);
  await chrome.action.setBadgeBackgroundColor({ color: badge.color });
  await chrome.action.setBadgeText({ text: badge.text });
  await chrome.action.setTitle({ title: `Vellumo工具条：${outcome.text}` });
}

// Runs one action for a tab and shows its outcome on the button; the
// outcome is also the answer to the popup.
async function runAction(action, tabId) {
  let outcome;
  let host = null;
  try {
    if (!Object.hasOwn(ACTIONS, action)) throw new Error(`unknown action ${action}`);
    host = openHost();
    await ACTIONS[action](host, tabId);
    outcome = { ok: true, text: TEXTS.sent[action] };
  } catch (error) {
    outcome = { ok: false, text: error instanceof UserError ? error.message : TEXTS.failed };
    if (error instanceof UserError && error.origin) outcome.permission = error.origin;
    if (!(error instanceof UserError)) console.error(error);
  } finally {
    host?.close();
  }
  await showOutcome(outcome);
  return outcome;
}

// The session follows the browser's login to the web application.
async function followSession(change) {
  if (change.cookie.name !== SESSION_COOKIE) return;  // no host started for other cookies
  const what = sessionChange(change);
  if (!what) return;
  let host = null;
  try {
    host = openHost();
    const server = await askServer(host);
    if (!isServerSessionCookie(change.cookie, server)) return;
    if (what === "clear") await host.request(clearRequest(0));
    else await host.request(refreshRequest(0, await serverCookies(server)));
  } catch (error) {
    // Nobody asked: the next save carries the session anyway.
    console.warn("Vellumo: session not passed on:", error.message);
  } finally {
    host?.close();
  }
}

chrome.runtime.onInstalled.addListener(() => {
  chrome.contextMenus.removeAll(() => {
    for (const item of MENU_ITEMS) chrome.contextMenus.create({ id: item.id, title: item.title, contexts: ["page"] });
  });
});

chrome.contextMenus.onClicked.addListener((info, tab) => {
  if (tab?.id !== undefined) runAction(info.menuItemId, tab.id);
});

chrome.commands.onCommand.addListener((command, tab) => {
  if (command === "save-page" && tab?.id !== undefined) runAction("save", tab.id);
});

// The popup's buttons: { action, tabId }, answered with the outcome.
chrome.runtime.onMessage.addListener((message, sender, sendResponse) => {
  const fromOwnPage = sender.id === chrome.runtime.id && String(sender.url).startsWith(chrome.runtime.getURL(""));
  if (!fromOwnPage || !message || typeof message.action !== "string") return false;
  runAction(message.action, message.tabId).then(sendResponse);
  return true;
});

chrome.cookies.onChanged.addListener(followSession);
