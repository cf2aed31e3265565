// The popup: runs an action for the tab it was opened on and shows the
// answer; it also shows the outcome of the last action, kept on the button.
import { TEXTS } from "./capture_messages.js";

const statusLine = document.getElementById("status");
const grantButton = document.getElementById("grant");
const actionButtons = [...document.querySelectorAll("button[data-action]")];

function show(outcome) {
  statusLine.textContent = outcome.text;
  statusLine.className = outcome.ok ? "ok" : "error";
  grantButton.hidden = !outcome.permission;
  grantButton.dataset.origin = outcome.permission || "";
}

async function activeTabId() {
  const [tab] = await chrome.tabs.query({ active: true, currentWindow: true });
  return tab?.id;
}

async function run(action) {
  for (const button of actionButtons) button.disabled = true;
  show({ ok: true, text: TEXTS.sending });
  try {
    show(await chrome.runtime.sendMessage({ action, tabId: await activeTabId() }));
  } catch (error) {
    show({ ok: false, text: `出错了：${error.message}` });
  } finally {
    for (const button of actionButtons) button.disabled = false;
  }
}

// The last outcome is on the button: "OK" or "!" as badge, the text in the
// tooltip after the extension's name.
async function showLastOutcome() {
  const badge = await chrome.action.getBadgeText({});
  if (!badge) return;
  const title = await chrome.action.getTitle({});
  show({ ok: badge === "OK", text: title.replace(/^Vellumo工具条：/, "") });
}

for (const button of actionButtons) button.addEventListener("click", () => run(button.dataset.action));

// Asked for straight from the click: the browser grants a permission only
// while the user's gesture lasts.
grantButton.addEventListener("click", async () => {
  const granted = await chrome.permissions.request({ origins: [grantButton.dataset.origin] });
  show(granted ? { ok: true, text: "已允许，请再点一次要做的操作。" } : { ok: false, text: "没有得到允许，无法读取登录信息。" });
});

showLastOutcome();
