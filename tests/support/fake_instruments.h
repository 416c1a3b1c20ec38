/*
 * Describes four signal generators as data for the fake SCPI instrument; nothing here sends or
 * parses anything. Each function returns a fresh definition, so a test may alter its copy without
 * touching another's. In the command patterns, square brackets mark parts a client may leave out,
 * and the capitals are the short form of a word.
 */
#pragma once
// The SCPI families as the upload tests meet them: each instrument's identity and the commands
// its upload uses, as settings a test reads back, blocks it stores and fixed replies.
#include "tests/support/scpi_fake.h"

inline scpi_fake_definition fake_keysight() {
    scpi_fake_definition keysight;
    // The point count is a fixed reply and does not follow what was uploaded, so it suits a
    // waveform of 64 points.
    keysight.replies = {{"*IDN?", "Keysight Technologies,33522B,MY57800256,5.00-1.19-2.00-58-00"},
                        {"[SOURce1:]DATA:ATTRibute:POINts?", "+64"}};
    // These hold the values a query gives until the upload sets others; the output starts off.
    keysight.settings = {{"FORMat:BORDer", "NORM"},          {"[SOURce1:]FUNCtion", "SIN"},
                         {"[SOURce1:]FUNCtion:ARBitrary", ""}, {"[SOURce1:]FUNCtion:ARBitrary:SRATe", "40000"},
                         {"[SOURce1:]VOLTage", "0.1"},          {"[SOURce1:]VOLTage:OFFSet", "0"},
                         {"OUTPut1", "OFF"}};
    keysight.block_commands = {"[SOURce1:]DATA:ARBitrary:DAC"};
    keysight.commands = {"[SOURce1:]DATA:VOLatile:CLEar"};
    return keysight;
}

inline scpi_fake_definition fake_siglent() {
    scpi_fake_definition siglent;
    // The reply repeats the command's header, and its numbers agree with each other: an offset of
    // 0.5 V and 4 V peak to peak give 2.5 V high and -1.5 V low.
    siglent.replies = {{"*IDN?", "Siglent Technologies,SDG1032X,SDG1XCAD3R4770,1.01.01.33R1B5"},
                       {"C1:BSWV?", "C1:BSWV WVTP,SINE,FRQ,1000HZ,PERI,0.001S,AMP,4V,AMPVRMS,1.414Vrms,OFST,0.5V,"
                                    "HLEV,2.5V,LLEV,-1.5V,PHSE,0"}};
    siglent.settings = {{"C1:ARWV", ""}, {"C1:SRATE", ""}, {"C1:OUTP", "OFF"}};
    // The waveform follows the word WAVEDATA, in the command's parameters, so it is listed apart
    // from the block commands.
    siglent.raw_data_commands = {{"C1:WVDT", "WAVEDATA,"}};
    return siglent;
}

inline scpi_fake_definition fake_rigol() {
    scpi_fake_definition rigol;
    // Only the identity is a fixed reply; the frequency, voltage, offset and output are settings
    // and can be read back.
    rigol.replies = {{"*IDN?", "Rigol Technologies,DG1032Z,DG1ZA2012604407,03.01.12"}};
    rigol.settings = {{"[SOURce1:]FREQuency", "1000"}, {"[SOURce1:]VOLTage", "5"}, {"[SOURce1:]VOLTage:OFFSet", "0"},
                      {"OUTPut1", "OFF"}};
    rigol.block_commands = {"[SOURce1:]TRACe:DATA:DAC16"};
    return rigol;
}

inline scpi_fake_definition fake_tek() {
    scpi_fake_definition tek;
    // As with the first generator, 64 points are reported whatever was sent.
    tek.replies = {{"*IDN?", "TEKTRONIX,AFG3252,C010219,SCPI:99.0 FV:3.2.4"}, {"DATA:POINts?", "64"}};
    tek.settings = {{"DATA:DEFine", ""},
                    {"[SOURce1:]FUNCtion[:SHAPe]", "SIN"},
                    {"[SOURce1:]FREQuency[:CW]", "1000"},
                    {"[SOURce1:]VOLTage[:LEVel][:IMMediate][:AMPLitude]", "1"},
                    {"[SOURce1:]VOLTage[:LEVel][:IMMediate]:OFFSet", "0"},
                    {"OUTPut1", "OFF"}};
    tek.block_commands = {"DATA[:DATA]"};
    // The copy is accepted as a plain command, with no setting to read back afterwards.
    tek.commands = {"DATA:COPY"};
    return tek;
}
