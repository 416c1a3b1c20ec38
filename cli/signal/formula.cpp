#include "cli/signal/formula.h"

#include <muParser.h>

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <tuple>

#include "cli/signal/band_limited_shapes.h"
#include "cli/tool_error.h"

namespace {

// The phase within its period, 0 up to 1, for any x.
double phase_of(double x) { return x - std::floor(x); }

// A callback's complaint, passed on by muParser from the evaluation.
void check_fraction(const char* function, const char* what, double value) {
    if (value >= 0 && value <= 1) return;
    std::ostringstream problem;
    problem << function << "(): the " << what << " " << value << " is outside 0 to 1";
    throw mu::ParserError(problem.str());
}

// +1 for the first `duty` of each period, -1 for the rest.
double square(double x, double duty) {
    check_fraction("square", "duty", duty);
    return phase_of(x) < duty ? 1.0 : -1.0;
}

// Rising from -1 to 1 across each period.
double saw(double x) { return 2 * phase_of(x) - 1; }

// A triangle in step with sin(2 pi x): 0 at x = 0, 1 at a quarter, -1 at three quarters.
double tri(double x) { return 4 * std::abs(phase_of(x - 0.25) - 0.5) - 1; }

// 1 for the first `width` of each period, 0 for the rest.
double pulse(double x, double width) {
    check_fraction("pulse", "width", width);
    return phase_of(x) < width ? 1.0 : 0.0;
}

// The band-limited forms need the whole loop at once: each (shape, cycles, fraction) that a
// formula asks for is summed once into a table of the loop, then read at the sample's index.
// A fraction that changes from sample to sample would make a table a sample: past a few
// tables, the samples are summed one by one, which keeps memory bounded.
struct band_limited_tables {
    std::size_t length;
    std::size_t sample = 0;  // the one being evaluated, whatever the formula assigns to i
    std::map<std::tuple<band_limited_shape, int, double>, std::vector<double>> loops;
    static constexpr std::size_t most_tables = 16;

    double at(const char* function, band_limited_shape shape, double cycles, double fraction) {
        if (!(cycles >= 1 && cycles <= static_cast<double>(length) && cycles == std::floor(cycles))) {
            std::ostringstream problem;
            problem << function << "(): the cycles " << cycles << " are not a whole number from 1 to n";
            throw mu::ParserError(problem.str());
        }
        const auto key = std::tuple(shape, static_cast<int>(cycles), fraction);
        auto found = loops.find(key);
        if (found == loops.end()) {
            if (loops.size() == most_tables)
                return band_limited_sample(shape, length, static_cast<int>(cycles), fraction, sample);
            found = loops.emplace(key, band_limited_loop(shape, length, static_cast<int>(cycles), fraction)).first;
        }
        return found->second[sample];
    }
};

double square_bl(void* tables, double cycles, double duty) {
    check_fraction("square_bl", "duty", duty);
    return static_cast<band_limited_tables*>(tables)->at("square_bl", band_limited_shape::square, cycles, duty);
}

double saw_bl(void* tables, double cycles) {
    return static_cast<band_limited_tables*>(tables)->at("saw_bl", band_limited_shape::saw, cycles, 0);
}

double pulse_bl(void* tables, double cycles, double width) {
    check_fraction("pulse_bl", "width", width);
    return static_cast<band_limited_tables*>(tables)->at("pulse_bl", band_limited_shape::pulse, cycles, width);
}

// Uniform in -1 to 1 from the standard's fixed Mersenne Twister, whose output every library
// gives alike, so a seed makes the same file everywhere.
double noise(void* generator) {
    return static_cast<double>((*static_cast<std::mt19937*>(generator))()) / 2147483648.0 - 1.0;
}

std::string trimmed(std::string token) {
    while (!token.empty() && token.back() == ' ') token.pop_back();
    return token;
}

// What is wrong, in a few words, for the parse errors a user meets; muParser's own text else.
std::string parse_problem(const mu::ParserError& e) {
    const std::string token = trimmed(e.GetToken());
    switch (e.GetCode()) {
        case mu::ecUNASSIGNABLE_TOKEN:
            if (!token.empty() && std::isalpha(static_cast<unsigned char>(token[0])))
                return "unknown name '" + token + "'";
            return "not understood: '" + token + "'";
        case mu::ecUNEXPECTED_EOF:
            return "unexpected end of formula";
        case mu::ecMISSING_PARENS:
            return "missing ')'";
        case mu::ecTOO_MANY_PARAMS:
            return "too many arguments for " + token + "()";
        case mu::ecTOO_FEW_PARAMS:
            return "too few arguments for " + token + "()";
        case mu::ecMISSING_ELSE_CLAUSE:
            return "'?' without its ':'";
        case mu::ecUNEXPECTED_STR:
        case mu::ecSTR_RESULT:
        case mu::ecUNTERMINATED_STRING:
            return "text is not a number";
        case mu::ecUNEXPECTED_OPERATOR:
        case mu::ecUNEXPECTED_ARG_SEP:
        case mu::ecUNEXPECTED_ARG:
        case mu::ecUNEXPECTED_VAL:
        case mu::ecUNEXPECTED_VAR:
        case mu::ecUNEXPECTED_PARENS:
        case mu::ecUNEXPECTED_FUN:
        case mu::ecUNEXPECTED_CONDITIONAL:
        case mu::ecMISPLACED_COLON:
            return "unexpected '" + token + "'";
        default:
            return e.GetMsg();
    }
}

// muParser counts positions from 0 and puts the end of the formula one past its last
// character; a user counts columns from 1 and wants the end at the end.
tool_error parse_error(const mu::ParserError& e, const std::string& formula) {
    if (e.GetCode() == mu::ecEMPTY_EXPRESSION) return bad_input("the formula is empty");
    const int position = e.GetPos();
    if (position < 0) return bad_input(parse_problem(e));
    const auto column = std::min<std::size_t>(static_cast<std::size_t>(position), formula.size()) + 1;
    return bad_input("at column " + std::to_string(column) + ": " + parse_problem(e));
}

tool_error sample_error(int i, const std::string& problem) {
    return bad_input("at sample " + std::to_string(i) + ": " + problem);
}

}  // namespace

std::vector<double> evaluate_formula(const std::string& formula, int length, double rate, std::uint32_t seed) {
    // i, x and t are set afresh for every sample, so an assignment to one lasts one sample.
    double i = 0, x = 0, t = 0;
    std::mt19937 generator(seed);
    band_limited_tables tables{static_cast<std::size_t>(std::max(length, 0)), 0, {}};
    mu::Parser parser;
    try {
        parser.DefineVar("i", &i);
        parser.DefineVar("x", &x);
        parser.DefineVar("t", &t);
        parser.DefineConst("n", length);
        parser.DefineConst("pi", std::numbers::pi);
        parser.DefineFun("square", square);
        parser.DefineFun("saw", saw);
        parser.DefineFun("tri", tri);
        parser.DefineFun("pulse", pulse);
        // Not folded into a constant: every call draws anew, or reads another sample.
        parser.DefineFunUserData("noise", noise, &generator, false);
        parser.DefineFunUserData("square_bl", square_bl, &tables, false);
        parser.DefineFunUserData("saw_bl", saw_bl, &tables, false);
        parser.DefineFunUserData("pulse_bl", pulse_bl, &tables, false);
        parser.SetExpr(formula);
    } catch (const mu::ParserError& e) {
        throw parse_error(e, formula);
    }

    std::vector<double> values(static_cast<std::size_t>(length));
    for (int k = 0; k < length; ++k) {
        i = k;
        tables.sample = static_cast<std::size_t>(k);
        x = static_cast<double>(k) / length;
        t = k / rate;
        double value = 0;
        try {
            value = parser.Eval();
        } catch (const mu::ParserError& e) {
            // muParser parses on the first evaluation; what a callback throws has no code.
            if (e.GetCode() != mu::ecUNDEFINED) throw parse_error(e, formula);
            throw sample_error(k, e.GetMsg());
        }
        if (k == 0 && parser.GetNumResults() != 1)
            throw bad_input("the formula gives more than one value: a ',' outside a function's arguments");
        if (std::isnan(value))
            throw sample_error(k, "the formula gives no number (a log or root of a negative number, or 0/0)");
        if (std::isinf(value))
            throw sample_error(k, "the formula gives infinity (a division by zero, log(0) or an overflow)");
        values[static_cast<std::size_t>(k)] = value;
    }
    return values;
}
