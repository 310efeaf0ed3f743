/*
 * Serves as a printer list that copies out the entries given to its constructor, replacing
 * whatever the caller's vector held, and reports success every time.
 */
#pragma once

#include <vector>

#include "platform/printers/printer_list.h"

namespace kestrix::testing {

// A printer list that tests fill.
class FixedPrinterList final : public platform::PrinterList {
public:
    explicit FixedPrinterList(std::vector<platform::PrinterInfo> printers)
        : printers_(std::move(printers)) {}

    bool Enumerate(std::vector<platform::PrinterInfo>& printers) override {
        printers = printers_;
        return true;
    }

private:
    std::vector<platform::PrinterInfo> printers_;
};

}  // namespace kestrix::testing
