// The main window's page capture: the browser toolbar's messages, the form
// windows they open, and the submission worker's hand-over of a page. The
// main window routes the messages, timer 3 and its destruction here.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "capture_window_link.h"
#include "form_windows.h"
#include "internet_port.h"
#include "product_settings.h"
#include "record_submitter.h"
#include "shared_memory_reader.h"
#include "toolbar_channel.h"

class Dialog;

class PageCapture final : private ToolbarChannelHost, private FormWindowHost {
 public:
  using NoticeFunction =
      std::function<void(const std::string& message, const std::string& title, const std::string& encodingFlag)>;

  // Everything given must outlive the page capture; `window` is the main
  // window, the owner of the form windows and of timer 3.
  // `sessionHandedOver` is called after each session the browser hands over.
  PageCapture(Dialog& window, const ProductSettings& settings, InternetPort& internet, CRecordSubmitter& submitter,
              CaptureWindowLink& link, NoticeFunction showTrayNotice, std::function<void()> sessionHandedOver);

  // The five toolbar messages and WM_SHOW_CAPTURE_WINDOW, with their result;
  // false for any other message.
  bool OnMessage(UINT message, WPARAM wParam, LRESULT* result);
  // Timer 3 (one shot): destroys the form windows closed since it was started.
  void OnCloseTimer();
  // The main window's end: every form window goes, with its browser.
  void DestroyFormWindows() { forms.DestroyAll(); }

 private:
  // ToolbarChannelHost
  void AnswerToolbar() override;
  void ShowMissingBlockError(std::uint32_t error) override;
  void ApplySessionCookie(const std::string& cookies) override;
  void ClearSession() override;
  void SavePageAutomatically(std::string pageText) override;
  void LookUpDefaultForm(std::string pageText) override;
  // FormWindowHost
  std::unique_ptr<FormWindow> CreateFormWindow() override;
  std::string PageAddress(FormPageKind page) override;
  void StartCloseTimer() override;

  Dialog& window;
  const ProductSettings& settings;
  InternetPort& internet;
  CRecordSubmitter& submitter;
  CaptureWindowLink& link;
  NoticeFunction showTrayNotice;
  std::function<void()> sessionHandedOver;
  SharedMemoryReader memory;
  FormWindows forms{*this};
  ToolbarChannel channel{memory, settings, *this, forms};
};
