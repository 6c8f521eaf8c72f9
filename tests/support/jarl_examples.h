// JARL's two e-log examples (ALL JA 2026 XAM: score 36; 6m AND DOWN 2026 XA:
// score 28) as hamlog-write's text: call, date, time, code, his, my, freq,
// mode, name, qth, remarks 1 (the received number), remarks 2 (the sent one).
#pragma once

namespace vardin::testing {

inline constexpr const char* kAllJaExample =
    "JA1AAA\t2026/04/25\t21:01J\t\t599\t599\t7.012\tCW\t\t\t13M\t10M\n"
    "JA3BBB\t2026/04/25\t21:03J\t\t599\t599\t7.015\tCW\t\t\t25H\t10M\n"
    "JA1AAA\t2026/04/25\t21:10J\t\t59\t59\t7.1\tSSB\t\t\t13M\t10M\n"
    "JA8CCC\t2026/04/25\t21:15J\t\t59\t59\t7.12\tSSB\t\t\t106M\t10M\n"
    "JA6DDD\t2026/04/26\t08:02J\t\t599\t599\t21.05\tCW\t\t\t40P\t10M\n"
    "JA1AAA\t2026/04/26\t08:05J\t\t59\t59\t21.4\tSSB\t\t\t13M\t10M\n"
    "JA7EEE\t2026/04/26\t20:59J\t\t599\t599\t3.52\tCW\t\t\t02M\t10M\n";
// Its Multi and PTS columns.
inline constexpr const char* kAllJaScored[] = {"13 1", "25 1", "- 0", "106 1",
                                               "40 1", "13 1", "02 1"};

inline constexpr const char* kSixDExample =
    "JA2AAA\t2026/07/04\t21:05J\t\t599\t599\t50.08\tCW\t\t\t20M\t10M\n"
    "JA2AAA\t2026/07/04\t21:20J\t\t59\t59\t50.4\tSSB\t\t\t20M\t10M\n"
    "JA1BBB\t2026/07/05\t09:00J\t\t59\t59\t145.0\tFM\t\t\t12L\t10L\n"
    "JA1CCC\t2026/07/05\t09:30J\t\t59\t59\t144.3\tSSB\t\t\t12M\t10L\n"
    // 10:00 and 14:59 Japan time, logged in UTC.
    "JA1DDD\t2026/07/05\t01:00U\t\t59\t59\t2427\tFM\t\t\t120101P\t100116P\n"
    "JA1EEE\t2026/07/05\t05:59U\t\t599\t599\t2401\tCW\t\t\t110101P\t100116P\n";
inline constexpr const char* kSixDScored[] = {"20 1", "- 0", "12 1", "- 1", "120101 2", "110101 2"};

}  // namespace vardin::testing
