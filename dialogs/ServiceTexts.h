#pragma once

// String ids of the service mode dialog, the application-data dialog and the EEPROM dialog: the
// table texts they show and the texts of their windows.
namespace service_ids {

inline constexpr unsigned kPortFont = 402;
inline constexpr unsigned kUnableToSave = 6201;
inline constexpr unsigned kUnableToRead = 6205;
inline constexpr unsigned kImageSaved = 8000;
inline constexpr unsigned kEepromUpdated = 8001;
inline constexpr unsigned kSaveCompleted = 8002;
inline constexpr unsigned kConfirmPut = 8003;

inline constexpr unsigned kServiceCaption = 41800;
inline constexpr unsigned kCpuPort = 41801;
inline constexpr unsigned kErrorLog = 41802;
inline constexpr unsigned kFirstPortLabel = 41803;  // "AH:" to "F:", nine in port order
inline constexpr unsigned kRawHex = 41812;
inline constexpr unsigned kMaskedDecimal = 41813;
inline constexpr unsigned kSaveErrorLog = 41814;
inline constexpr unsigned kClearErrorLog = 41815;
inline constexpr unsigned kAppData = 41816;
inline constexpr unsigned kEeprom = 41817;
inline constexpr unsigned kExit = 41818;

inline constexpr unsigned kEepromCaption = 41820;
inline constexpr unsigned kFirstBlockCaption = 41821;  // FCT2PROF to FCT3PROF in image order
inline constexpr unsigned kGetParameter = 41826;
inline constexpr unsigned kFileOpen = 41827;
inline constexpr unsigned kPutParameter = 41828;

inline constexpr unsigned kAppDataCaption = 41830;
inline constexpr unsigned kCurrentMachineData = 41831;
inline constexpr unsigned kAllMachineData = 41832;
inline constexpr unsigned kProcessLog = 41833;
inline constexpr unsigned kOpen = 41834;
inline constexpr unsigned kDelete = 41835;
inline constexpr unsigned kCopy = 41836;

inline constexpr unsigned kFileNotWritten = 41850;
inline constexpr unsigned kImageNotRead = 41851;
inline constexpr unsigned kImageNotWritten = 41852;
inline constexpr unsigned kNotAnImage = 41853;
inline constexpr unsigned kConfirmTrash = 41854;  // %1: the folder
inline constexpr unsigned kFolderInUse = 41855;
inline constexpr unsigned kNotTrashed = 41856;

}  // namespace service_ids
