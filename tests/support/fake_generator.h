#pragma once
// A generator as the transport tests need one: an identity, two settings, a block upload and
// a block read-back. The instrument families' own definitions come with the families.
#include "tests/support/scpi_fake.h"

inline scpi_fake_definition fake_generator() {
    scpi_fake_definition generator;
    generator.replies = {{"*IDN?", "Agilent Technologies,33522B,MY57800256,5.00-1.19-2.00-58-00"},
                         {"SOURce1:DATA:ARBitrary:DAC?", "#216abcdefghijklmnop"}};
    generator.settings = {{"[SOURce1:]FREQuency", "1000"}, {"[SOURce1:]VOLTage", "0.1"}, {"FORMat:BORDer", "NORM"}};
    generator.block_commands = {"SOURce1:DATA:ARBitrary:DAC"};
    generator.commands = {"SOURce1:DATA:VOLatile:CLEar", "*RST"};
    return generator;
}
