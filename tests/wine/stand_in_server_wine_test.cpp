// The stand-in application server as a real Windows service under Wine: its
// pages and REST calls, the records it keeps, its Catalina log, and the start
// and stop modes that the service-control tests rely on.
#include <winsock2.h>
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

#include "stand_in_control.h"

namespace {

using stand_in::InstallOptions;
using stand_in::KeptRecord;
using stand_in::StandInInstallation;

// A u8 literal is made of char8_t, which std::string does not take, so its bytes are copied one by
// one. The UTF-8 stays as written, whatever code page the system uses.
std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// Stays at its defaults when the connection fails, when the server closes without a word, or when
// the bytes have no complete HTTP/1.1 head.
struct Reply {
  int status = 0;  // 0: no answer
  // Status line and headers with the CRLF of the last header but not the empty line, so a search
  // for "Name: value\r\n" also finds the last header.
  std::string head;
  std::string body;
};

// Winsock counts its startups and cleanups per process, so these objects may nest. One has to
// outlive the sockets opened under it.
class Winsock {
 public:
  Winsock() { WSAStartup(MAKEWORD(2, 2), &data); }
  ~Winsock() { WSACleanup(); }

 private:
  WSADATA data;
};

// Needs a live Winsock object in the caller, who also has to close the returned socket. When the
// connection fails, the socket is closed here and INVALID_SOCKET comes back.
SOCKET Connect(int port) {
  SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    closesocket(connection);
    return INVALID_SOCKET;
  }
  // Ten seconds for each recv, not for the whole reply: a server that falls silent ends the read
  // loop with an error instead of hanging the test.
  const DWORD timeout = 10000;
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
  return connection;
}

// Sends the bytes as they stand and reads until the server closes.
Reply Exchange(int port, const std::string& request) {
  Winsock winsock;
  Reply reply;
  const SOCKET connection = Connect(port);
  if (connection == INVALID_SOCKET) return reply;
  send(connection, request.data(), static_cast<int>(request.size()), 0);
  shutdown(connection, SD_SEND);  // the request is complete: a cut-short one gets its answer at once
  std::string bytes;
  char chunk[8192];
  // Zero means that the server closed, a negative value a timeout or a reset. Either ends the
  // loop, and whatever arrived until then is still parsed.
  int got = 0;
  while ((got = recv(connection, chunk, sizeof chunk, 0)) > 0) bytes.append(chunk, got);
  closesocket(connection);
  // The first empty line ends the head; later ones belong to the body.
  const std::size_t headEnd = bytes.find("\r\n\r\n");
  // "HTTP/1.1 " is nine characters long, so the three digits of the status begin at index 9:
  // "HTTP/1.1 404 ..." gives 404.
  if (bytes.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) return reply;
  reply.status = std::stoi(bytes.substr(9, 3));
  // Of the four bytes \r\n\r\n the first two stay with the head; the body starts behind all four.
  reply.head = bytes.substr(0, headEnd + 2);
  reply.body = bytes.substr(headEnd + 4);
  return reply;
}

// extraHeaders has to be whole lines, each with its own CRLF, because the empty line that ends the
// head follows directly. Left empty, it adds nothing.
Reply Get(int port, const std::string& target, const std::string& extraHeaders = "") {
  return Exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
                            extraHeaders + "\r\n");
}

// The length is counted in bytes, so a body may hold NUL bytes or UTF-8 text. An empty body is
// sent with Content-Length: 0.
Reply Post(int port, const std::string& target, const std::string& body) {
  return Exchange(port, "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/xml\r\n"
                        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

// Only opens a connection and sends no request, so true means that something listens on the port,
// not that pages are served.
bool Answers(int port) {
  Winsock winsock;
  const SOCKET connection = Connect(port);
  if (connection == INVALID_SOCKET) return false;
  closesocket(connection);
  return true;
}

// The address that a record is posted to, with the service id the server knows. The same path with
// another serviceId gets a 403.
const std::string kRecordsTarget = std::string("/vellumo/service/s/") + stand_in::kStandInSpaceId + "/forms/" +
                                   stand_in::kStandInFormId + "/records?serviceId=" +
                                   stand_in::kStandInRecordServiceId;

// A fresh installation whose service is registered and running.
class StandInService : public ::testing::Test {
 protected:
  // Start only hands the request to the service manager, so the wait for SERVICE_RUNNING is what
  // lets a test connect right afterwards. The messages behind << are evaluated only on failure,
  // when GetLastError still belongs to the failed call.
  void StartWith(InstallOptions options) {
    server = std::make_unique<StandInInstallation>(std::move(options));
    ASSERT_TRUE(server->Ready());
    ASSERT_TRUE(server->Install()) << GetLastError();
    ASSERT_TRUE(server->Start()) << GetLastError();
    ASSERT_TRUE(server->WaitForState(SERVICE_RUNNING, 10000)) << server->Status();
  }
  // KNOWN-1 and KNOWN-2 are the session ids the pages accept. The tests use near misses such as
  // KNOWN as unknown ones.
  void StartWithSessions() {
    InstallOptions options;
    options.sessions = {"KNOWN-1", "KNOWN-2"};
    StartWith(options);
  }
  // Needs server to be set. The port is settled once the installation object exists, even before
  // Install, and a test can occupy it beforehand.
  int Port() const { return server->Port(); }

  // Null until a test creates it. Tests that need a slow or failing start fill it themselves,
  // since StartWith insists on a running service.
  std::unique_ptr<StandInInstallation> server;
};

// The import page shows its file name twice: as it came, and decoded and then escaped for HTML. So
// %3C stays %3C in the first span and turns into < and then &lt; in the second.
TEST_F(StandInService, PagesOpenedInTheBrowserAnswerWithTheirPages) {
  StartWithSessions();
  struct Case {
    const char* target;
    int status;
    // A part of the body, not all of it.
    const char* expected;
  } cases[] = {
      {"/vellumo", 200, "<p id=\"page\">start</p>"},
      {"/vellumo/", 200, "<p id=\"page\">start</p>"},
      {"/vellumo/html/adminlogin-all.jsp", 200, "<p id=\"page\">adminlogin</p>"},
      {"/vellumo/html/import/createformfromoutqzt.jsp?filename=", 200, "<span id=\"filename-raw\"></span>"},
      {"/vellumo/html/import/createformfromoutqzt.jsp?filename=a%20b%3Cx%3E.qzt", 200,
       "<span id=\"filename-raw\">a%20b%3Cx%3E.qzt</span><span id=\"filename\">a b&lt;x&gt;.qzt</span>"},
      {"/vellumo/login.jsp", 200, "<p id=\"page\">login</p>"},
      {"/vellumo/html/form/addRecordNormal.jsp;jsessionid=KNOWN-2", 200, "<p id=\"page\">addrecord</p>"},
      {"/vellumo/html/form/addRecordWebPageSuccess.jsp?recordId=record-3", 200, "<p id=\"record\">record-3</p>"},
      {"/vellumo/html/form/addRecordWebPageSuccess.jsp?errorcode=500", 200, "<p id=\"errorcode\">500</p>"},
      {"/vellumo/nothing.jsp", 404, "HTTP Status 404"},
      {"/elsewhere", 404, "HTTP Status 404"},
  };
  for (const Case& c : cases) {
    const Reply reply = Get(Port(), c.target);
    EXPECT_EQ(reply.status, c.status) << c.target;
    EXPECT_NE(reply.body.find(c.expected), std::string::npos) << c.target << "\n" << reply.body;
    // The announced length has to match the body received. The CRLF belongs to the search: without
    // it, a length of 12 would also be found in 123.
    EXPECT_NE(reply.head.find("Content-Length: " + std::to_string(reply.body.size()) + "\r\n"), std::string::npos);
  }
}

TEST_F(StandInService, EntryPageNamesTheDefaultFormOnlyForAKnownSession) {
  StartWithSessions();
  const std::string entry = "/vellumo/html/form/addRecordWebPage.jsp";
  // The second address has a query behind the id, so the id must end at the question mark:
  // KNOWN-2?x=1 is session KNOWN-2.
  for (const std::string& known : {entry + ";jsessionid=KNOWN-1", entry + ";jsessionid=KNOWN-2?x=1"}) {
    const Reply reply = Get(Port(), known);
    EXPECT_EQ(reply.status, 200) << known;
    EXPECT_NE(reply.body.find("<default><formId>standin-form-1</formId><spaceId>standin-space-1</spaceId></default>"),
              std::string::npos);
    for (const char* part : {"name=\"webpageurl\"", "name=\"webpagetitle\"", "<textarea name=\"webpagecontent\"",
                             "name=\"nHideCurWind\"", "function setoutvar()", "function setvarcontent()"})
      EXPECT_NE(reply.body.find(part), std::string::npos) << part;
  }
  // With an empty id in the path the cookie decides, and it has to be found behind another cookie.
  const Reply byCookie = Get(Port(), entry + ";jsessionid=", "Cookie: other=1; JSESSIONID=KNOWN-1\r\n");
  EXPECT_EQ(byCookie.status, 200);
  EXPECT_NE(byCookie.body.find("<default>"), std::string::npos);

  // An empty id without a cookie, the mere beginning of a known id, no id at all, and an id that
  // was not among the installed sessions.
  for (const std::string& unknown : {entry + ";jsessionid=", entry + ";jsessionid=KNOWN", entry,
                                     entry + ";jsessionid=standin-session"}) {
    const Reply reply = Get(Port(), unknown);
    EXPECT_EQ(reply.status, 302) << unknown;
    EXPECT_EQ(reply.body.find("<default>"), std::string::npos);
    EXPECT_NE(reply.head.find("Location: http://127.0.0.1:" + std::to_string(Port()) +
                              "/vellumo/login.jsp?service=http%3A%2F%2F127.0.0.1%3A"),
              std::string::npos)
        << reply.head;
    EXPECT_NE(reply.head.find("addRecordWebPage.jsp"), std::string::npos);
  }
  // The plain record page checks the session too; with KNOWN-2 the same page answers 200.
  EXPECT_EQ(Get(Port(), "/vellumo/html/form/addRecordNormal.jsp;jsessionid=nobody").status, 302);
}

TEST_F(StandInService, WinInetRequestCarryingTheSessionCookieGetsTheDefaultForm) {
  StartWithSessions();
  HINTERNET session = InternetOpenA("stand-in test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  ASSERT_NE(session, nullptr);
  const std::string base = server->BaseUrl();
  // Has to be set before the request is opened, because the headers go out with InternetOpenUrlA.
  // The path /vellumo/ covers the entry page below it.
  ASSERT_TRUE(InternetSetCookieA((base + "/vellumo/").c_str(), "JSESSIONID", "KNOWN-2"));
  // The id in the address is empty, so only the cookie can identify the session. The flags make
  // WinInet ask the server instead of its cache and store nothing for later runs.
  HINTERNET request = InternetOpenUrlA(session, (base + "/vellumo/html/form/addRecordWebPage.jsp;jsessionid=").c_str(),
                                       nullptr, 0, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 1);
  ASSERT_NE(request, nullptr) << GetLastError();
  std::string body;
  char chunk[4096];
  // InternetReadFile reports the end of the data as success with zero bytes, so the loop has to
  // check both.
  DWORD read = 0;
  while (InternetReadFile(request, chunk, sizeof chunk, &read) && read > 0) body.append(chunk, read);
  InternetCloseHandle(request);
  InternetCloseHandle(session);
  EXPECT_NE(body.find("<default>"), std::string::npos) << body;
  // The server's own log shows that WinInet really sent the cookie, in this exact form.
  EXPECT_NE(server->ReadRequestLog().find("Cookie: JSESSIONID=KNOWN-2"), std::string::npos);
}

TEST_F(StandInService, FormDefinitionHasTheWebpageFieldSecond) {
  StartWithSessions();
  // Neither id is a configured one: the server puts the ids from the path into its answer, as the
  // last check shows.
  const Reply reply = Get(Port(), "/vellumo/service/s/space-9/forms/form-7");
  EXPECT_EQ(reply.status, 200);
  const std::size_t first = reply.body.find("<field ");
  const std::size_t second = reply.body.find("<field ", first + 1);
  ASSERT_NE(second, std::string::npos);
  // The text from the first field up to the second must not mention webpage, so the first field is
  // of another kind.
  EXPECT_EQ(reply.body.substr(first, second - first).find("webpage"), std::string::npos);
  // The position is compared, not just the presence: the first match has to start exactly where
  // the second field does.
  EXPECT_EQ(reply.body.find("<field name=\"pagecontent\" type=\"webpage\" titlefieldname=\"pagetitle\" "
                            "urlfieldname=\"pageurl\""),
            second);
  EXPECT_NE(reply.body.find("<form id=\"form-7\" spaceId=\"space-9\">"), std::string::npos);
}

TEST_F(StandInService, EveryRecordIsKeptByteForByteWithTheAnswerItGot) {
  StartWithSessions();
  // Bytes that careless handling would change: a CDATA end inside the text, mixed line ends,
  // UTF-8, a NUL and an invalid 0xFF. The length 5 is needed because the string would otherwise
  // end at the leading NUL and add nothing.
  const std::string content = U8(u8"<?xml version=\"1.0\"?><entry><![CDATA[0\r\n网页]]>]]></entry>") +
                              std::string("\0\xff\r\n\n", 5);
  const Reply created = Post(Port(), kRecordsTarget, content);
  EXPECT_EQ(created.status, 201);
  EXPECT_NE(created.body.find("<id>record-1</id>"), std::string::npos);

  // An answer is a status line, optional header lines, an empty line and the body. LF serves here
  // and CRLF in the next answer, so both line ends have to be understood. The running service
  // picks up each change without a restart.
  ASSERT_TRUE(server->SetAnswer("record", U8(u8"200\n\n<error><info>字段不存在</info></error>")));
  const Reply refused = Post(Port(), kRecordsTarget, "second");
  EXPECT_EQ(refused.status, 200);
  EXPECT_EQ(refused.body, U8(u8"<error><info>字段不存在</info></error>"));

  ASSERT_TRUE(server->SetAnswer("record", "500\r\nX-Test: yes\r\n\r\nbroken"));
  const Reply failed = Post(Port(), kRecordsTarget, "");
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, "broken");
  EXPECT_NE(failed.head.find("X-Test: yes\r\n"), std::string::npos);

  // Without this the chosen 500 would still apply, and the server's own check of the service id
  // could not show.
  server->ClearAnswer("record");
  const Reply wrongService = Post(Port(), "/vellumo/service/s/a/forms/b/records?serviceId=other", "fourth");
  EXPECT_EQ(wrongService.status, 403);
  EXPECT_NE(wrongService.body.find("<error><info>unknown service</info></error>"), std::string::npos);

  // Refused and failed posts are kept as well, in the order they came: 201, 200, 500, 403. The
  // ASSERT on the count protects the indexing below it.
  const std::vector<KeptRecord> records = server->ReadRecords();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].body, content);
  EXPECT_EQ(records[0].status, 201);
  EXPECT_EQ(records[0].target, kRecordsTarget);
  EXPECT_EQ(records[1].body, "second");
  EXPECT_EQ(records[1].status, 200);
  // An empty body still makes a record.
  EXPECT_EQ(records[2].body, "");
  EXPECT_EQ(records[2].status, 500);
  EXPECT_EQ(records[3].body, "fourth");
  EXPECT_EQ(records[3].status, 403);
}

TEST_F(StandInService, EntryPageSaveIsKeptAndLeadsToTheSuccessPage) {
  StartWithSessions();
  // The record must hold these form bytes still percent-encoded, as the last check shows.
  const std::string form = "webpageurl=http%3A%2F%2Fa&webpagetitle=t&webpagecontent=c";
  const Reply saved = Post(Port(), "/vellumo/html/form/saveRecordWebPage.jsp;jsessionid=KNOWN-1", form);
  EXPECT_EQ(saved.status, 302);
  EXPECT_NE(saved.head.find("/vellumo/html/form/addRecordWebPageSuccess.jsp?recordId=record-1\r\n"), std::string::npos)
      << saved.head;
  // The answer chosen for records also governs the save page, but the browser gets it as a
  // redirect: a 400 turns into errorcode=400 in the address.
  ASSERT_TRUE(server->SetAnswer("record", "400\n\nno"));
  const Reply refused = Post(Port(), "/vellumo/html/form/saveRecordWebPage.jsp;jsessionid=KNOWN-1", form);
  EXPECT_NE(refused.head.find("addRecordWebPageSuccess.jsp?errorcode=400\r\n"), std::string::npos) << refused.head;
  const std::vector<KeptRecord> records = server->ReadRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].body, form);
}

TEST_F(StandInService, TestPagesGiveTheirDefaultsOrTheAnswerATestChose) {
  StartWithSessions();
  EXPECT_EQ(Get(Port(), "/vellumo/html/testcon.jsp").body, "0\r\n");
  const Reply proxy = Get(Port(), "/vellumo/html/testproxy.jsp");
  EXPECT_EQ(proxy.body, U8(u8"代理服务器测试成功：本地服务可以访问外部网络。"));
  EXPECT_NE(proxy.head.find("charset=UTF-8"), std::string::npos);

  ASSERT_TRUE(server->SetAnswer("testcon", "200\n\n-3"));
  ASSERT_TRUE(server->SetAnswer("testproxy", U8(u8"500\n\n代理服务器连接失败")));
  EXPECT_EQ(Get(Port(), "/vellumo/html/testcon.jsp").body, "-3");
  const Reply failing = Get(Port(), "/vellumo/html/testproxy.jsp");
  EXPECT_EQ(failing.status, 500);
  EXPECT_EQ(failing.body, U8(u8"代理服务器连接失败"));

  // No status line can be read from this, so the page falls back to its default instead of
  // failing.
  ASSERT_TRUE(server->SetAnswer("testcon", "not an answer file"));
  EXPECT_EQ(Get(Port(), "/vellumo/html/testcon.jsp").body, "0\r\n");
}

TEST_F(StandInService, CatalinaLogOfTodayGetsStampedLines) {
  StartWithSessions();
  Get(Port(), "/vellumo/html/testcon.jsp");
  const std::string log = server->ReadTodayCatalinaLog();
  SYSTEMTIME now;
  GetLocalTime(&now);
  char today[16];
  wsprintfA(today, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
  // The stamp has to stand at the start of a line and the hour must have two digits. The line ends
  // with the request's method, path and status.
  const std::regex requestLine(std::string("(^|\n)") + today +
                               " [0-2][0-9]:[0-5][0-9]:[0-5][0-9] \\S+ invoke GET /vellumo/html/testcon.jsp 200\r\n");
  EXPECT_TRUE(std::regex_search(log, requestLine)) << log;
  // The very first line is stamped too, with nothing before it.
  EXPECT_EQ(log.find(today), 0u);
  EXPECT_NE(log.find("org.apache.catalina.startup.Catalina start\r\n"), std::string::npos);
}

TEST_F(StandInService, StopEndsServingAndReportsStopped) {
  StartWithSessions();
  EXPECT_EQ(server->Status(), "running 127.0.0.1:" + std::to_string(Port()));
  EXPECT_TRUE(Answers(Port()));
  ASSERT_TRUE(server->Stop()) << GetLastError();
  // Stop returns once the request is made; only the stopped state makes the checks on the port and
  // the status text meaningful.
  ASSERT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));
  EXPECT_FALSE(Answers(Port()));
  EXPECT_EQ(server->Status(), "stopped");
  EXPECT_NE(server->ReadTodayCatalinaLog().find("StandardService stop\r\n"), std::string::npos);
  // It starts again on the same configuration, and a new stop is a clean one
  // again (Wine forgets the earlier stop request at the start).
  ASSERT_TRUE(server->Start());
  ASSERT_TRUE(server->WaitForState(SERVICE_RUNNING, 5000));
  EXPECT_EQ(Get(Port(), "/vellumo/html/testcon.jsp").status, 200);
  ASSERT_TRUE(server->Stop()) << GetLastError();
  ASSERT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));
  EXPECT_EQ(server->Status(), "stopped");
}

TEST_F(StandInService, BadRequestsAreRefusedAndTheServerGoesOn) {
  StartWithSessions();
  // Limits and syntax get different answers: an oversized head 431, a length too large for any
  // integer 413 rather than a wrapped small number, a malformed length 400, a method or transfer
  // coding the server lacks 501. The first request starts with a NUL, so its length is given: 4
  // bytes, 5 for " junk" and 4 for the line ends make 13.
  struct Case {
    std::string request;
    int status;
  } cases[] = {
      {std::string("\x00\x01\x02\xff junk\r\n\r\n", 13), 400},
      {"GET\r\n\r\n", 400},
      {"GET /vellumo HTTP/2.0\r\n\r\n", 400},
      {"GET /vellumo HTTP/1.1\r\nno colon here\r\n\r\n", 400},
      {"GET /vellumo HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", 431},
      {"POST /vellumo HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
      {"POST /vellumo HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", 400},
      {"POST /vellumo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 501},
      {"DELETE /vellumo HTTP/1.1\r\n\r\n", 501},
      {"GET " + std::string(30000, '/') + " HTTP/1.1\r\n\r\n", 431},
  };
  // The message shows only the first 60 characters, as some requests run to 30000.
  for (const Case& c : cases) EXPECT_EQ(Exchange(Port(), c.request).status, c.status) << c.request.substr(0, 60);
  // A head that ends without its empty line, a body cut short, an endless head.
  EXPECT_EQ(Exchange(Port(), "GET /vellumo HTTP/1.1\r\nHost: x").status, 400);
  // Ten bytes are announced and three arrive before the sending side shuts down: the server closes
  // without an answer, which Exchange reports as 0.
  EXPECT_EQ(Exchange(Port(), "POST /vellumo HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc").status, 0);
  // This head never ends either, but it passes the size limit first, so it gets 431 and not the
  // 400 of the short one.
  EXPECT_EQ(Exchange(Port(), "GET /vellumo HTTP/1.1\r\nHost: x\r\n" + std::string(40000, 'h')).status, 431);

  const Reply head = Exchange(Port(), "HEAD /vellumo HTTP/1.1\r\n\r\n");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.body, "");
  // After all of these the same process must still serve pages.
  EXPECT_EQ(Get(Port(), "/vellumo/html/testcon.jsp").status, 200);
  EXPECT_EQ(server->QueryState(), static_cast<DWORD>(SERVICE_RUNNING));
}

TEST_F(StandInService, SlowStartStaysStartPendingUntilTheDelayEnds) {
  InstallOptions options;
  options.extraArguments = "--start-delay=1500";
  // StartWith cannot be used, as it returns only when the service runs and the pending state would
  // be over.
  server = std::make_unique<StandInInstallation>(options);
  ASSERT_TRUE(server->Install());
  ASSERT_TRUE(server->Start());
  // Start has returned while the 1500 ms delay is still running, and the port must not be open
  // yet.
  EXPECT_EQ(server->QueryState(), static_cast<DWORD>(SERVICE_START_PENDING));
  EXPECT_FALSE(Answers(Port()));
  ASSERT_TRUE(server->WaitForState(SERVICE_RUNNING, 10000));
  EXPECT_TRUE(Answers(Port()));
}

// Reads the exit codes, which the state alone does not tell. If a call fails, the zeroed structure
// comes back, so a test that expects a nonzero code fails instead of passing by chance.
SERVICE_STATUS StatusOf(const std::string& name) {
  SERVICE_STATUS status{};
  SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
  SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_QUERY_STATUS);
  QueryServiceStatus(service, &status);
  CloseServiceHandle(service);
  CloseServiceHandle(manager);
  return status;
}

TEST_F(StandInService, FailedStartEndsStoppedWithAServiceSpecificCode) {
  server = std::make_unique<StandInInstallation>(InstallOptions{});
  ASSERT_TRUE(server->SetOptions("--start-fail\r\n"));
  ASSERT_TRUE(server->Install());
  // Succeeds although the service will fail: the service manager only launches it, and the failure
  // shows later in the status text and the exit codes.
  ASSERT_TRUE(server->Start());
  // Waited for before the state, because SERVICE_STOPPED is also the state of a service that was
  // never started; the text proves that the start ran and was refused.
  ASSERT_TRUE(server->WaitForStatus("failed: start refused", 5000)) << server->Status();
  ASSERT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));
  const SERVICE_STATUS status = StatusOf(server->ServiceName());
  // This code says that the real reason is in dwServiceSpecificExitCode: 1 for a refused start, 2
  // when the port cannot be opened.
  EXPECT_EQ(status.dwWin32ExitCode, static_cast<DWORD>(ERROR_SERVICE_SPECIFIC_ERROR));
  EXPECT_EQ(status.dwServiceSpecificExitCode, 1u);
  EXPECT_FALSE(Answers(Port()));
}

TEST_F(StandInService, PortTakenByAnotherServerEndsTheStartWithTheReason) {
  server = std::make_unique<StandInInstallation>(InstallOptions{});
  // Lives until the end of the test, since the listening socket below has to hold the port
  // throughout the service's start.
  Winsock winsock;
  SOCKET other = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(Port()));
  // The port must be taken before Start, or the service would get it first.
  ASSERT_EQ(bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(other, 1), 0);
  ASSERT_TRUE(server->Install());
  ASSERT_TRUE(server->Start());
  EXPECT_TRUE(server->WaitForStatus("failed: cannot listen on 127.0.0.1:" + std::to_string(Port()), 5000))
      << server->Status();
  EXPECT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));
  EXPECT_EQ(StatusOf(server->ServiceName()).dwServiceSpecificExitCode, 2u);
  closesocket(other);
}

TEST_F(StandInService, RefusedStopKeepsItServingUntilStopNow) {
  StartWith({});
  // Set while the service already runs: the stop mode is taken from the options in force when the
  // stop arrives.
  ASSERT_TRUE(server->SetOptions("--stop=refuse\n"));
  // Wine reports the refused stop as accepted; the service keeps serving.
  EXPECT_TRUE(server->Stop());
  // Gives a stop that was wrongly obeyed time to show before the state is read.
  Sleep(300);
  EXPECT_EQ(server->QueryState(), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_TRUE(Answers(Port()));
  // Ends the service in spite of the refuse option, which still stands.
  ASSERT_TRUE(server->RequestStopNow());
  ASSERT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));
  EXPECT_EQ(server->Status(), "stopped");
  EXPECT_FALSE(Answers(Port()));
}

// Wine remembers a stop request; a second one for a service that is still
// running ends its process and fails with 1061. The service manager then still
// reports the last state the service gave (running), with no process behind it.
TEST_F(StandInService, SecondStopOfAServiceThatRefusedEndsItsProcess) {
  StartWith({});
  ASSERT_TRUE(server->SetOptions("--stop=refuse\n"));
  EXPECT_TRUE(server->Stop());
  EXPECT_TRUE(Answers(Port()));
  EXPECT_FALSE(server->Stop());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_CANNOT_ACCEPT_CTRL));
  bool answers = true;
  // The process goes a little after the failed call, so the port is tried up to 40 times with 50
  // ms between, and the loop ends at the first refused connection.
  for (int i = 0; i < 40 && answers; ++i, Sleep(50)) answers = Answers(Port());
  EXPECT_FALSE(answers);
  EXPECT_EQ(server->ProcessId(), 0u);
}

TEST_F(StandInService, RefusedStopWithSelfStopEndsOnItsOwn) {
  StartWith({});
  ASSERT_TRUE(server->SetOptions("--stop=refuse\n--self-stop-after=1000\n"));
  // The result is left unread, as Wine reports a refused stop as accepted. The call matters
  // because it starts the 1000 ms: at 300 ms the server still answers, and soon after the full
  // time it stops.
  server->Stop();
  Sleep(300);
  EXPECT_TRUE(Answers(Port()));
  ASSERT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));
  EXPECT_FALSE(Answers(Port()));
}

// Unlike a refusal, this fails in the caller: a service that does not list stop among its accepted
// controls is never asked, and the service manager returns the error itself.
TEST_F(StandInService, StopThatIsNotAcceptedFailsWithInvalidControl) {
  InstallOptions options;
  options.extraArguments = "--stop=not-accepted";
  StartWith(options);
  EXPECT_FALSE(server->Stop());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SERVICE_CONTROL));
  EXPECT_EQ(server->QueryState(), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_TRUE(Answers(Port()));
}

TEST_F(StandInService, RunForEndsTheServiceOnItsOwn) {
  InstallOptions options;
  options.extraArguments = "--stop=not-accepted --run-for=1000";
  StartWith(options);
  // With stops ruled out, only the 1000 ms of --run-for can bring about the end seen below.
  EXPECT_FALSE(server->Stop());
  EXPECT_TRUE(Answers(Port()));
  ASSERT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));
  EXPECT_FALSE(Answers(Port()));
}

// Runs the program as an ordinary process, without Install or a service, and with the key, folder
// and program name of the tools layout.
TEST(StandInProcess, ConsoleModeServesTheToolsLayoutWithoutTheServiceManager) {
  InstallOptions options;
  options.productKey = stand_in::kToolsKey;
  options.tomcatFolder = stand_in::kToolsTomcat;
  options.extraArguments = "--short-hour";
  options.exeCopyName = "tomcat6.exe";
  StandInInstallation server(options);
  ASSERT_TRUE(server.Ready());
  EXPECT_EQ(server.ExePath(), server.TomcatPath() + "\\bin\\tomcat6.exe");
  ASSERT_TRUE(server.StartProcess()) << server.Status();
  EXPECT_EQ(Get(server.Port(), "/vellumo/html/testcon.jsp").status, 200);
  EXPECT_NE(server.TodayCatalinaLogPath().find("\\apache-tomcat-6.0.16\\logs\\catalina."), std::string::npos);
  const std::string log = server.ReadTodayCatalinaLog();
  // With --short-hour the hour may have a single digit, unlike the two digits of the normal log.
  EXPECT_TRUE(std::regex_search(log, std::regex("^\\d{4}-\\d\\d-\\d\\d \\d{1,2}:\\d\\d:\\d\\d org\\.apache")));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, stand_in::kToolsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // Zero-filled, so the text is terminated even if the registry value was stored without its NUL.
  char path[MAX_PATH] = {};
  DWORD size = sizeof path;
  EXPECT_EQ(RegQueryValueExA(key, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(std::string(path), server.Folder());
  server.StopProcess();
  // Checked without a wait: StopProcess has to return only when the port is closed.
  EXPECT_FALSE(Answers(server.Port()));
}

}  // namespace
