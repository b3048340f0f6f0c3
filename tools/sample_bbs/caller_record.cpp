#include "tools/sample_bbs/caller_record.h"

#include "tools/sample_bbs/record_file.h"

namespace sample_bbs {

portix::ExitInfo BuildExitInfo(const CallerSpec& item) {
  namespace e = portix::exit_info;
  portix::ExitInfo info;
  info.SetU16(e::kBaudRate, item.baudRate);
  info.SetI32(e::kTotalCalls, 18342);
  info.SetText(e::kLastCaller, 35, "Peter Marsh");
  info.SetText(e::kUserName, 35, item.userName);
  info.SetText(e::kLocation, 25, item.location);
  info.SetText(e::kAddress1, 50, "14 Quay Lane");
  info.SetText(e::kAddress2, 50, "Old Portsmouth");
  info.SetText(e::kAddress3, 50, "PO1 2JX");
  info.SetText(e::kHandle, 35, item.handle);
  info.SetText(e::kComment, 80, "Regular caller, helps in the Pascal echo");
  info.SetText(e::kDataPhone, 15, "023-9282-1166");
  info.SetText(e::kVoicePhone, 15, "023-9282-1140");
  info.SetText(e::kLastTime, 5, "21:17");
  info.SetText(e::kLastDate, 8, "05-14-96");
  info.SetU8(e::kAttribute, item.ansi ? kAnsiBit : 0);
  info.SetU8(e::kAttribute2, item.avatar ? kAvatarBit : 0);
  info.SetU8(e::kFlags, 0x05);  // flags A1 and A3
  info.SetI32(e::kCredit, 0);
  info.SetU16(e::kMsgsPosted, 212);
  info.setSecurity(item.security);
  info.SetI32(e::kHighRead, 5031);
  info.SetI32(e::kTimesCalled, 87);
  info.SetI32(e::kUploads, 14);
  info.SetI32(e::kDownloads, 63);
  info.SetI32(e::kUploadsK, 2210);
  info.SetI32(e::kDownloadsK, 9874);
  info.setElapsed(4);
  info.SetU16(e::kScreenLength, 24);
  info.SetU16(e::kUserGroup, 1);
  info.SetText(e::kFirstDate, 8, "09-02-94");
  info.SetText(e::kBirthDate, 8, "07-22-68");
  info.SetText(e::kSubscriptionDate, 8, "09-02-97");
  info.setLanguage(item.language);
  info.SetU8(e::kDateFormat, 1);
  info.setMsgArea(item.msgArea);
  info.setFileArea(item.fileArea);
  info.SetU8(e::kDefaultProtocol, 'Z');
  info.setFileGroup(item.fileGroup);
  info.SetU8(e::kSex, 2);
  info.setMsgGroup(item.msgGroup);
  info.SetU8(e::kEventStatus, 1);
  info.SetText(e::kEventTime, 5, "04:00");
  info.SetU8(e::kEventErrorLevel, 50);
  info.setTimeLimit(item.timeLimit);
  info.SetI16(e::kUserRecord, 41);
  info.setDownloadLimit(2000);
  info.setWriteTime("21:40");
  info.SetU8(e::kErrorFreeConnect, item.baudRate != 0 ? 1 : 0);
  info.setStatusPage(1);
  return info;
}

WriteStatus WriteExitInfoFile(const std::filesystem::path& path, const portix::ExitInfo& exitInfo) {
  return WriteRecord(path, exitInfo);
}

}  // namespace sample_bbs
