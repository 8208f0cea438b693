#include "CFtpLine.h"

#include "CNetProgress.h"
#include "LocalFiles.h"
#include "proto/NetEndpoints.h"

#include <curl/curl.h>

#include <cerrno>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Upload {
    int fd;
};

size_t ReadLocal(char* buffer, size_t size, size_t count, void* user) {
    const int fd = static_cast<Upload*>(user)->fd;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size * count);
        if (n >= 0)
            return size_t(n);
        if (errno != EINTR)
            return CURL_READFUNC_ABORT;
    }
}

struct Download {
    netproto::CAtomicWriter* writer;
    std::string message;
    curl_off_t written = 0;
    CURL* curl = nullptr;
};

size_t WriteLocal(char* data, size_t size, size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    if (download->written == 0) {
        // The size the server announced is known by the first block: one the folder cannot take
        // is refused before anything is written.
        curl_off_t announced = -1;
        curl_easy_getinfo(download->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced > 0 && !download->writer->Fits(std::uint64_t(announced), download->message))
            return 0;
    }
    if (!download->writer->Write(reinterpret_cast<const std::uint8_t*>(data), size * count, download->message))
        return 0;  // curl ends the transfer with a write error
    download->written += curl_off_t(size * count);
    return size * count;
}

// Errors after which no other file can get through either.
bool LineIsGone(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_ABORTED_BY_CALLBACK: return true;
    default: return false;
    }
}

}  // namespace

int CFtpLine::Perform(bool upload, long long size) {
    // libcurl at times sits out its whole one-second wait after a passive-mode answer before it
    // opens the data connection; driving the transfer ourselves with short waits keeps that from
    // adding a second to a file now and then. The multi handle lives as long as the line, so
    // its connection serves every file of the call.
    CURLM* multi = static_cast<CURLM*>(m_multi);
    CURL* curl = static_cast<CURL*>(m_curl);
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 1;
    CURLcode result = CURLE_OK;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (m_progress) {
            curl_off_t done = 0;
            curl_off_t total = size;
            curl_easy_getinfo(curl, upload ? CURLINFO_SIZE_UPLOAD_T : CURLINFO_SIZE_DOWNLOAD_T, &done);
            if (!upload)
                curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            m_progress->Bytes(done, total);
            if (m_progress->Stop()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        if (running && curl_multi_poll(multi, nullptr, 0, 10, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
            result = msg->data.result;
    curl_multi_remove_handle(multi, curl);
    return result;
}

CFtpLine::CFtpLine(std::string address, std::uint16_t port, std::string login, std::string password)
    : m_address(std::move(address)), m_port(port), m_login(std::move(login)), m_password(std::move(password)) {}

CFtpLine::~CFtpLine() { Close(); }

std::string CFtpLine::Url(const std::string& name) const {
    const bool v6 = m_address.find(':') != std::string::npos;
    char* escaped = curl_easy_escape(static_cast<CURL*>(m_curl), name.c_str(), int(name.size()));
    std::string url = "ftp://" + (v6 ? "[" + m_address + "]" : m_address) + ":" + std::to_string(m_port) + "/" +
                      (escaped ? escaped : "");
    curl_free(escaped);
    return url;
}

bool CFtpLine::Open(std::string& message) {
    if (!netproto::IsNumericAddress(m_address)) {
        message = "not an IP address: \"" + m_address + "\"";
        return false;
    }
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
    if (!m_curl || !m_multi) {
        message = "cannot start the FTP client";
        return false;
    }
    CURL* curl = static_cast<CURL*>(m_curl);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kResponseTimeoutS);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerS);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedTimeS);
    curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
    // The ECR's files lie in the login folder; no folder changes are needed for a plain name.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    // PASV, which every FTP service of a till knows: asking EPSV first costs a round trip per
    // file. (On IPv6 libcurl uses EPSV regardless.)
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    if (!m_login.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_login.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
    }
    return true;
}

NetFileStatus CFtpLine::Finish(int code, const char* error, std::string& message) {
    const auto result = CURLcode(code);
    if (result == CURLE_OK)
        return NetFileStatus::Moved;
    const std::string detail = error && *error ? error : curl_easy_strerror(result);
    message = result == CURLE_LOGIN_DENIED ? "FTP login refused by " + m_address + ": " + detail
                                           : "FTP transfer with " + m_address + " failed: " + detail;
    return LineIsGone(result) ? NetFileStatus::LineLost : NetFileStatus::Failed;
}

NetFileStatus CFtpLine::Send(const CNetItem& item, std::string& message) {
    const int fd = OpenLocalForSend(item.localPath, message);
    if (fd < 0)
        return NetFileStatus::Failed;
    struct stat st {};
    ::fstat(fd, &st);
    CURL* curl = static_cast<CURL*>(m_curl);
    Upload upload{fd};
    char error[CURL_ERROR_SIZE] = {};
    const std::string url = Url(item.ecrName);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadLocal);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(st.st_size));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const auto result = CURLcode(Perform(true, static_cast<long long>(st.st_size)));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    ::close(fd);
    return Finish(result, error, message);
}

NetFileStatus CFtpLine::Receive(const CNetItem& item, std::string& message) {
    CLocalTarget target;
    if (!target.Begin(item.localPath, message))
        return NetFileStatus::Failed;
    CURL* curl = static_cast<CURL*>(m_curl);
    Download download{&target.Writer(), {}, 0, curl};
    char error[CURL_ERROR_SIZE] = {};
    const std::string url = Url(item.ecrName);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteLocal);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const auto result = CURLcode(Perform(false, -1));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (result == CURLE_WRITE_ERROR && !download.message.empty()) {
        message = download.message;
        return NetFileStatus::Failed;
    }
    const NetFileStatus status = Finish(result, error, message);
    if (status != NetFileStatus::Moved)
        return status;
    // The server announces the size before the data; a shorter file is a broken transfer even
    // when the server closed the data connection as if all was well.
    curl_off_t announced = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced >= 0 && announced != download.written) {
        message = "FTP transfer of " + item.ecrName + " ended early";
        return NetFileStatus::Failed;
    }
    return target.Commit(message) ? NetFileStatus::Moved : NetFileStatus::Failed;
}

void CFtpLine::Close() {
    // The easy handle goes first: it may still hold the connection the multi handle keeps.
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    m_curl = nullptr;
    m_multi = nullptr;
}
