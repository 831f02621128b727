// Unit tests of the character streams: sput, reading and writing files, failed writes.
#include "stream.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "recorder.h"

TEST(Stream, SputCallsThePutFunctionOncePerCharacterWithTheSinkParameter) {
  recorder r;
  put_fnct sink = {record, &r};
  sput("", &sink);
  EXPECT_TRUE(r.params.empty());
  sput(
      "a\xff"
      "c",
      &sink);
  EXPECT_EQ(r.text,
            "a\xff"
            "c");
  EXPECT_EQ(r.params, (std::vector<void *>{&r, &r, &r}));
}

TEST(Stream, FilePutAndGetRoundTripEveryByteValue) {
  param_file p = {std::tmpfile()};
  ASSERT_NE(p.fd, nullptr);
  for (int c = 0; c < 256; ++c) ASSERT_EQ(f_put_file(&p, static_cast<char>(c)), c);
  std::rewind(p.fd);
  for (int c = 0; c < 256; ++c) ASSERT_EQ(f_get_file(&p), c);
  EXPECT_EQ(f_get_file(&p), EOF);
  std::fclose(p.fd);
}

TEST(Stream, FailedWriteReturnsEofAndSputGoesOn) {
  // A stream opened for reading only refuses every write.
  param_file p = {std::fopen("/dev/null", "r")};
  ASSERT_NE(p.fd, nullptr);
  EXPECT_EQ(f_put_file(&p, 'x'), EOF);
  put_fnct sink = {f_put_file, &p};
  EXPECT_EQ(sput("abc", &sink), EOF);
  std::fclose(p.fd);
}
