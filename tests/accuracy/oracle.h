// The reference for the accuracy suite: true values from MPFR, and the
// judgement of a shown value against them.
#pragma once

#include <mpfr.h>

#include <string>

#include "core/cell.h"

namespace varnex::accuracy {

// Working precision of the true values; far beyond any cancellation here.
constexpr mpfr_prec_t kTruthBits = 400;

// An MPFR number at the truth precision that frees itself.
class Real {
 public:
  Real() { mpfr_init2(v_, kTruthBits); }
  explicit Real(Ext x) : Real() { mpfr_set_ld(v_, x, MPFR_RNDN); }
  ~Real() { mpfr_clear(v_); }
  Real(const Real&) = delete;
  Real& operator=(const Real&) = delete;
  mpfr_ptr get() { return v_; }
  mpfr_srcptr get() const { return v_; }
  operator mpfr_ptr() { return v_; }
  operator mpfr_srcptr() const { return v_; }

 private:
  mpfr_t v_;
};

// The value nearest to k * pi / 2 in the extended format.
Ext NearestMultipleOfHalfPi(long double k);

struct Verdict {
  bool wrong = false;    // a displayed digit differs from the truth so rounded
  bool nearTie = false;  // the truth is within one ulp of a rounding tie
  double ulps = 0;       // |shown - truth| in units of the truth's last place
  std::string shownText;
  std::string truthText;  // 14 significant digits, rounded half away from zero
};

// Compares the G-format 14-digit text of shown with the truth rounded to 14
// digits; a difference does not count when the truth lies within one ulp
// (of the extended format at its size) of a rounding tie.
Verdict Judge(Ext shown, mpfr_srcptr truth);

// True when the truth lies beyond the largest extended value.
bool BeyondExtended(mpfr_srcptr truth);

}  // namespace varnex::accuracy
