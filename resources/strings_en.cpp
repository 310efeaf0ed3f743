/*
 * Holds the program's English texts as one constant array of id and text pairs and hands it out as
 * a read-only span. Ids may have gaps between them, and a new row goes in at the place its number
 * gives it. Several ids share the same words, as 7006 and 7017 both read "Spindle cover open", so
 * a text does not lead back to a single id. The texts of 7009 and 7010 carry a %d for the stocker
 * number, which a rewording has to keep.
 */
#include "platform/StringTable.h"

namespace platform {
namespace {

// The English texts, sorted by id.
constexpr StringEntry kStrings[] = {
    {506, "Corvane"},
    {3001, "No Response"},
    {3303, "Wrong Number of Parameters"},
    {3306, "Address Undefined"},
    {3307, "Parameter Undefined"},
    {3308, "Cannot Execute Code"},
    {3309, "Unspecified error"},
    {6600, "Setup of the modeling machine is in progress.\r\nPlease wait."},
    {6601, "Data is being skipped.\r\nPlease wait."},
    {7000, "Command Not Recognized"},
    {7001, "Wrong Number of Parameters"},
    {7002, "Bad Parameter"},
    {7003, "Attempting return to cutting range"},
    {7004, "No tool sensor connected"},
    {7005, "Tool sensor not found"},
    {7006, "Spindle cover open"},
    {7007, "Main cover open"},
    {7009, "No tool in stocker No.%d"},
    {7010, "Tool in stocker No.%d.  Cannot return."},
    {7011, "Abnormal ATC air pressure"},
    {7012, "X motor overload"},
    {7013, "Y motor overload"},
    {7014, "Z motor overload"},
    {7015, "A motor overload"},
    {7016, "S motor overload"},
    {7017, "Spindle cover open"},
    {7018, "Main cover open"},
    {7019, "Magazine cover open"},
    {7020, "WARN_Y_POSITION"},
    {7021, "No Tool"},
    {7022, "WARN_MEASURE_HEAD"},
    {7025, "ERROR_FATAL"},
    {7100, "Service call"},
    {7101, "Service call"},
    {7102, "Service call"},
    {7103, "Service call"},
    {7104, "Service call"},
    {7105, "Service call"},
    {7106, "Service call"},
    {7107, "Service call"},
    {7108, "Service call"},
    {7109, "Service call"},
    {7110, "Service call"},
    {7111, "Service call"},
    {7112, "Service call"},
    {7113, "Service call"},
    {7114, "Service call"},
    {7115, "Service call"},
    {7116, "Service call"},
    {7117, "Service call"},
    {7118, "Service call"},
    {7119, "Service call"},
    {7120, "Service call"},
    {7121, "Service call"},
    {7122, "Service call"},
    {7123, "Service call"},
    {7124, "Service call"},
    {7125, "Emergency stop"},
    {7126, "Emergency stop"},
    {7127, "overload [peak]"},
    {7128, "overload [short]"},
    {7129, "overload [long]"},
    {7130, "overheat"},
    {7131, "driver overload"},
    {7132, "overload"},
    {7133, "power overload"},
    {7134, "driver overheat"},
};

}  // namespace

std::span<const StringEntry> EnglishStrings() {
    // The array converts to a span that points at it without copying. It has static storage, so
    // the span stays valid for as long as the program runs.
    return kStrings;
}

}  // namespace platform
