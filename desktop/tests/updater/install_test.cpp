// check_for_update and download_and_install end to end: a loopback HTTP
// server, keys and signatures from minisign, archives from GNU tar.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "archive.hpp"
#include "base64.hpp"
#include "test_http_server.hpp"
#include "test_support.hpp"
#include "updater.hpp"

namespace tandor::updater {
namespace {

using namespace testing;

// A release as served: archive bytes and the .minisig text.
struct release {
  // Archive bytes served at the archive URL.
  std::string archive;
  // The minisign signature file text; each case decides whether the manifest carries it raw,
  // base64 encoded or altered.
  std::string signature;
};

// Members are public so the refusal table's publishers can use them.
class InstallTest : public ::testing::Test {
 public:
  // Keys are made once per suite, so every test and every refusal publisher signs with the same
  // good and other key.
  static void SetUpTestSuite() { keys_ = std::make_unique<key_pair>(); }
  static void TearDownTestSuite() { keys_.reset(); }

  // Each test starts with 1.1.6 installed under root_ and an unpacked 1.2.0 tree in work_. The
  // file found only in 1.1.6 shows whether the old tree was replaced rather than merged.
  void SetUp() override {
    install_dir_ = root_.path() / "Tandor Scheduling";
    write_file(install_dir_ / "bin/tandor-scheduling", "#!/bin/sh\necho 1.1.6\n");
    fs::permissions(install_dir_ / "bin/tandor-scheduling", fs::perms::owner_exec,
                    fs::perm_options::add);
    write_file(install_dir_ / "share/tandor/only-in-1.1.6.txt", "old");
    // Taken once the installed tree is complete, so expect_untouched compares against exactly this
    // state; a case that adds files must take it again.
    installed_before_ = snapshot(install_dir_);

    new_tree_ = work_.path() / "tree";
    write_file(new_tree_ / "bin/tandor-scheduling", "#!/bin/sh\necho 1.2.0\n");
    fs::permissions(new_tree_ / "bin/tandor-scheduling", fs::perms::owner_exec,
                    fs::perm_options::add);
    write_file(new_tree_ / "share/tandor/notes.txt", "what is new");
    write_file(new_tree_ / "lib/libtandor.so.1", "library");
    // A relative symlink within the tree, which the archive checks must accept because it stays
    // inside.
    fs::create_symlink("libtandor.so.1", new_tree_ / "lib/libtandor.so");
  }

  // Points at the loopback server with the good key in base64 and current version 1.1.6; tests
  // copy this and change one field.
  UpdaterSettings settings() const {
    UpdaterSettings settings;
    settings.endpoint = server_.url("/latest.json");
    settings.public_key = keys_->good.public_key_base64();
    settings.current_version = "1.1.6";
    settings.install_dir = install_dir_;
    return settings;
  }

  // Archives the tree with tar and signs the archive.
  release make_release(const fs::path& tree, const minisign_key& key,
                       const std::string& comment = "tandor-scheduling 1.2.0",
                       const std::vector<std::string>& tar_options = {},
                       const std::vector<std::string>& members = {"."}) {
    // Every release is written to the same path in work_, so a later call overwrites the earlier
    // archive and only the returned bytes are kept.
    const auto archive = work_.path() / "release.tar.gz";
    make_tar_gz(archive, tree, tar_options, members);
    return {read_file(archive), key.sign(archive, comment)};
  }

  // Serves the archive and a manifest naming it with the given signature text.
  void publish(const release& r, const std::string& manifest_signature,
               const std::string& version = "1.2.0", bool serve_archive = true) {
    // Leaving the archive unserved lets a case show how a failed download is reported.
    if (serve_archive) server_.serve("/tandor-" + version + ".tar.gz", r.archive);
    // The manifest has only a linux-x86_64 entry, so settings naming another platform find nothing
    // to offer.
    nlohmann::json manifest = {{"version", version},
                               {"notes", "What is new"},
                               {"pub_date", "2025-03-01T09:00:00Z"},
                               {"platforms",
                                {{"linux-x86_64",
                                  {{"url", server_.url("/tandor-" + version + ".tar.gz")},
                                   {"signature", manifest_signature}}}}}};
    server_.serve("/latest.json", manifest.dump());
  }

  // Both the installed tree and the list of names beside it must be unchanged, so a refused update
  // may leave nothing next to the installation.
  void expect_untouched() {
    EXPECT_EQ(snapshot(install_dir_), installed_before_);
    EXPECT_EQ(names_in(root_.path()), std::vector<std::string>{"Tandor Scheduling"});
  }

  // good signs normal releases; other is the key whose signatures must be refused.
  struct key_pair {
    minisign_key good;
    minisign_key other;
  };
  static std::unique_ptr<key_pair> keys_;

  temp_dir root_;  // holds only the installed tree, so leftovers show
  temp_dir work_;
  fs::path install_dir_;
  fs::path new_tree_;
  std::map<std::string, std::string> installed_before_;
  test_http_server server_;
};

std::unique_ptr<InstallTest::key_pair> InstallTest::keys_;

// After install, the tree equals the new one exactly, including removal of the 1.1.6-only file.
// Nothing else sits in root_, and the executable bit survives.
TEST_F(InstallTest, ValidUpdateReplacesTheInstalledTree) {
  const auto r = make_release(new_tree_, keys_->good);
  publish(r, encode_base64(r.signature));

  // The offer carries the manifest's version and its notes as body, beside the current version
  // from settings.
  const auto update = check_for_update(settings());
  ASSERT_TRUE(update);
  EXPECT_EQ(update->version, "1.2.0");
  EXPECT_EQ(update->current_version, "1.1.6");
  EXPECT_EQ(update->body, "What is new");

  std::vector<ProgressEvent> events;
  download_and_install(settings(), *update, [&](const ProgressEvent& e) { events.push_back(e); });

  EXPECT_EQ(snapshot(install_dir_), snapshot(new_tree_));
  EXPECT_EQ(names_in(root_.path()), std::vector<std::string>{"Tandor Scheduling"});
  EXPECT_TRUE((fs::status(install_dir_ / "bin/tandor-scheduling").permissions() &
               fs::perms::owner_exec) != fs::perms::none);

  // Progress comes as one started event with the archive length, then progress events whose
  // lengths sum to the archive size, then one finished event.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().kind, ProgressEvent::Kind::started);
  EXPECT_EQ(events.front().length, r.archive.size());
  EXPECT_EQ(events.back().kind, ProgressEvent::Kind::finished);
  std::uint64_t received = 0;
  for (size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, ProgressEvent::Kind::progress);
    received += events[i].length;
  }
  EXPECT_EQ(received, r.archive.size());
}

// The manifest holds the signature text without base64, and the key is the key file minus its
// first line, so both spellings must be accepted.
TEST_F(InstallTest, AcceptsTheRawSignatureTextAndAnyKeyForm) {
  const auto r = make_release(new_tree_, keys_->good);
  publish(r, r.signature);
  auto with_key_line = settings();
  with_key_line.public_key =
      keys_->good.public_key_file().substr(keys_->good.public_key_file().find('\n') + 1);

  const auto update = check_for_update(with_key_line);
  ASSERT_TRUE(update);
  // A null progress callback is allowed.
  download_and_install(with_key_line, *update, nullptr);
  EXPECT_EQ(snapshot(install_dir_), snapshot(new_tree_));
}

// An equal version is not offered, while 1.10.0 beats 1.1.6, so versions compare by number rather
// than as text. A platform missing from the manifest gets nothing.
TEST_F(InstallTest, OffersNothingWhenNotNewerOrNoEntry) {
  const auto r = make_release(new_tree_, keys_->good);
  publish(r, encode_base64(r.signature), "1.1.6");
  EXPECT_FALSE(check_for_update(settings()));

  publish(r, encode_base64(r.signature), "1.10.0");
  auto elsewhere = settings();
  elsewhere.platform = "linux-aarch64";
  EXPECT_FALSE(check_for_update(elsewhere));
  EXPECT_TRUE(check_for_update(settings()));
}

TEST_F(InstallTest, ReportsAnUnreachableManifest) {
  auto missing = settings();
  missing.endpoint = server_.url("/missing.json");
  // A missing manifest throws rather than reporting that no update exists.
  EXPECT_THROW(check_for_update(missing), UpdateError);
}

TEST_F(InstallTest, RefusesBeforeDownloadingWhenTheInstallationIsMissing) {
  const auto r = make_release(new_tree_, keys_->good);
  publish(r, encode_base64(r.signature));
  const auto update = check_for_update(settings());
  ASSERT_TRUE(update);
  // Counting requests before the call shows that the missing installation is detected without
  // fetching the archive.
  const int requests = server_.requests();
  auto elsewhere = settings();
  elsewhere.install_dir = root_.path() / "not installed";
  EXPECT_THROW(download_and_install(elsewhere, *update, nullptr), UpdateError);
  EXPECT_EQ(server_.requests(), requests);
  expect_untouched();
}

// Something published that must not be installed.
struct refusal {
  const char* name;
  const char* reason;  // part of the error text, so each case fails where it should
  // Prepares the server for this case, usually by making and publishing a release.
  std::function<void(InstallTest&)> publish;
};

// Gives the case name when gtest prints a parameter, instead of its raw bytes.
void PrintTo(const refusal& r, std::ostream* out) { *out << r.name; }

class InstallRefusalTest : public InstallTest, public ::testing::WithParamInterface<refusal> {};

// Every case must still be offered by check_for_update, so refusal happens in
// download_and_install, which must throw with the case's reason and leave the installation and its
// folder as they were.
TEST_P(InstallRefusalTest, LeavesTheInstalledTreeAsItWas) {
  GetParam().publish(*this);
  const auto update = check_for_update(settings());
  ASSERT_TRUE(update);
  try {
    download_and_install(settings(), *update, nullptr);
    ADD_FAILURE() << "installed";
  } catch (const UpdateError& e) {
    // Only a substring is required, so the reason may sit inside a longer message.
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
  expect_untouched();
}

// Publishes a normal release signed with the good or the other key and the given comment.
auto signed_by(bool other_key, std::string comment = "tandor-scheduling 1.2.0") {
  return [=](InstallTest& t) {
    const auto r = t.make_release(t.new_tree_, other_key ? t.keys_->other : t.keys_->good, comment);
    t.publish(r, encode_base64(r.signature));
  };
}

// Publishes a release signed by the good key, with a manifest signature text passed through alter.
auto altered_signature(std::function<std::string(std::string)> alter) {
  return [=](InstallTest& t) {
    const auto r = t.make_release(t.new_tree_, t.keys_->good);
    t.publish(r, alter(r.signature));
  };
}

// A signed archive of the tree after `prepare`, made with extra tar options
// and members.
auto hostile_archive(std::function<void(InstallTest&)> prepare,
                     std::function<std::vector<std::string>(InstallTest&)> options,
                     std::vector<std::string> members, bool other_key = false) {
  // prepare runs before tar so it can add files to the tree, or outside it, first.
  return [=](InstallTest& t) {
    prepare(t);
    const auto r = t.make_release(t.new_tree_, other_key ? t.keys_->other : t.keys_->good,
                                  "tandor-scheduling 1.2.0", options(t), members);
    t.publish(r, encode_base64(r.signature));
  };
}

// tree/../evil is work/evil; unpacked, staging/../evil would sit beside the
// installation, where expect_untouched sees it.
void outside_file(InstallTest& t) { write_file(t.work_.path() / "evil", "written outside"); }
std::vector<std::string> no_options(InstallTest&) { return {}; }
// GNU tar's -P keeps leading slashes and ".." in member names, so climbing names reach the archive
// as given.
std::vector<std::string> keep_names(InstallTest&) { return {"-P"}; }

const refusal refusals[] = {
    {"tampered_archive", "does not match the downloaded file",
     [](InstallTest& t) {
       auto r = t.make_release(t.new_tree_, t.keys_->good);
       // Flips one bit of a middle byte after signing, so only the archive differs from what was
       // signed.
       r.archive[r.archive.size() / 2] ^= 0x20;
       t.publish(r, encode_base64(r.signature));
     }},
    {"signed_by_another_key", "different key", signed_by(true)},
    {"signed_for_an_older_release", "different release",
     signed_by(false, "tandor-scheduling 1.1.0")},
    {"signed_without_the_release_comment", "different release",
     signed_by(false, "timestamp:1740819600 file:x")},
    {"tampered_trusted_comment", "comment has been altered", altered_signature([](std::string s) {
       // Changes the version in the signed comment without signing again, so the comment's own
       // signature no longer matches.
       return encode_base64(s.replace(s.find("1.2.0"), 5, "1.2.1"));
     })},
    {"key_id_mismatch", "different key", altered_signature([](std::string s) {
       // Selects the second line of the signature file, which in minisign's format holds the
       // base64 signature.
       const auto start = s.find('\n') + 1;
       const auto end = s.find('\n', start);
       auto line = *decode_base64(s.substr(start, end - start));
       // In minisign's format the two-byte algorithm tag is followed by the key id, so this flips
       // one bit of the key id and nothing else.
       line[2] ^= 0x01;
       return encode_base64(s.replace(start, end - start, encode_base64(line)));
     })},
    {"signature_not_base64", "not a minisign signature",
     altered_signature([](std::string) { return "%%% not base64 %%%"; })},
    {"unsigned", "not signed", altered_signature([](std::string) { return " "; })},
    {"legacy_signature", "prehashed",
     [](InstallTest& t) {
       // An archive that is otherwise valid, signed in the legacy form; the expected text shows
       // the refusal concerns the prehashed signature form.
       const auto archive = t.work_.path() / "legacy.tar.gz";
       make_tar_gz(archive, t.new_tree_);
       const auto signature = t.keys_->good.sign_legacy(archive, "tandor-scheduling 1.2.0");
       t.publish({read_file(archive), signature}, encode_base64(signature));
     }},
    {"path_climbing_out", "\"../evil\" points outside",
     hostile_archive(outside_file, keep_names, {"bin", "../evil"})},
    // Were anything unpacked before verifying, "evil" would be left outside.
    {"mis_signed_archive_that_climbs_out", "different key",
     hostile_archive(outside_file, keep_names, {"bin", "../evil"}, /*other_key=*/true)},
    {"absolute_path", "/evil\" points outside",
     hostile_archive(outside_file,
                     [](InstallTest& t) {
                       // Rewrites ../evil to an absolute path inside root_, where expect_untouched
                       // would see the file if it were written.
                       return std::vector<std::string>{
                           "-P", "--transform",
                           "s,^\\.\\./evil$," + (t.root_.path() / "evil").string() + ","};
                     },
                     {"bin", "../evil"})},
    // tree/out -> .. is the work folder; unpacked, staging/out -> .. would be
    // the folder holding the installation.
    {"file_written_through_a_symlink_leading_out", "\"out\" links outside",
     hostile_archive(
         [](InstallTest& t) {
           outside_file(t);
           // The link is listed before out/evil, so tar stores out/evil as a path running through
           // the link.
           fs::create_symlink("..", t.new_tree_ / "out");
         },
         no_options, {"bin", "out", "out/evil"})},
    {"absolute_symlink", "share/etc\" links outside",
     hostile_archive([](InstallTest& t) { fs::create_symlink("/etc", t.new_tree_ / "share/etc"); },
                     no_options, {"."})},
    {"special_file", "fifo\" is a special file",
     hostile_archive(
         [](InstallTest& t) { ASSERT_EQ(::mkfifo((t.new_tree_ / "fifo").c_str(), 0600), 0); },
         no_options, {"."})},
    // Passes the listing but fails while unpacking: the half-built tree must go.
    {"hard_link_to_a_missing_member", "could not be unpacked",
     hostile_archive(
         [](InstallTest& t) {
           // The second name for the executable is stored as a hard link to the first member.
           fs::create_hard_link(t.new_tree_ / "bin/tandor-scheduling", t.new_tree_ / "bin/hard");
         },
         [](InstallTest&) {
           // The first member is renamed while the H flag leaves hard link targets as they were,
           // so bin/hard points at bin/tandor-scheduling, which the archive no longer holds.
           return std::vector<std::string>{"--transform",
                                           "s,^bin/tandor-scheduling$,bin/renamed,H"};
         },
         {"bin/tandor-scheduling", "bin/hard", "share"})},
    // A wrongly chosen install_dir (the bin folder, /usr/bin) holds things the
    // update does not bring; swapping it away would lose them.
    {"installation_holding_more_than_the_update_brings", "it has no \"data\"",
     [](InstallTest& t) {
       // Adds a folder the release lacks and takes the snapshot again so it counts as part of the
       // expected state.
       write_file(t.install_dir_ / "data/settings.txt", "keep me");
       t.installed_before_ = snapshot(t.install_dir_);
       signed_by(false)(t);
     }},
    {"not_a_tar_gz", "damaged: gzip: stdin: not in gzip format",
     [](InstallTest& t) {
       // Plain text signed like a release, so every signature check passes and gzip is the first
       // step to fail, its own message carried into the error.
       const auto archive = t.work_.path() / "plain.txt";
       write_file(archive, "just text");
       const auto signature = t.keys_->good.sign(archive, "tandor-scheduling 1.2.0");
       t.publish({"just text", signature}, encode_base64(signature));
     }},
    {"archive_without_files", "archive is empty",
     hostile_archive([](InstallTest& t) { fs::create_directories(t.work_.path() / "empty/d"); },
                     [](InstallTest& t) {
                       // -C points tar at a folder holding only an empty directory, so the archive
                       // has no files.
                       return std::vector<std::string>{"-C", (t.work_.path() / "empty").string()};
                     },
                     {"."})},
    {"archive_missing_on_the_server", "HTTP status 404",
     [](InstallTest& t) {
       const auto r = t.make_release(t.new_tree_, t.keys_->good);
       // The manifest names an archive URL that answers 404.
       t.publish(r, encode_base64(r.signature), "1.2.0", /*serve_archive=*/false);
     }},
};

// Names each instance after its case, so failures read by case.
INSTANTIATE_TEST_SUITE_P(Refusals, InstallRefusalTest, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

// check_unpacked_tree inspects a tree on disk. Links that stay inside pass, including "." and
// links into sibling folders. Links that resolve outside, directly or through another link, and
// special files are refused.
TEST(UnpackedTreeTest, RefusesLinksOutAndSpecialFiles) {
  struct tree_case {
    const char* why;
    std::function<void(const fs::path&)> make;
    bool accepted;
  };
  const tree_case cases[] = {
      {"files and inner links",
       [](const fs::path& d) {
         write_file(d / "lib/a.so.1", "x");
         fs::create_symlink("a.so.1", d / "lib/a.so");
         fs::create_symlink("../lib", d / "bin/lib");
         fs::create_symlink(".", d / "self");
       },
       true},
      {"link to the parent", [](const fs::path& d) { fs::create_symlink("..", d / "up"); }, false},
      {"absolute link", [](const fs::path& d) { fs::create_symlink("/etc", d / "etc"); }, false},
      {"link through an inner link to outside",
       [](const fs::path& d) {
         fs::create_directories(d / "x");
         fs::create_symlink("..", d / "x/up");  // itself inside
         fs::create_symlink("x/up/..", d / "out");
       },
       false},
      {"fifo", [](const fs::path& d) { ::mkfifo((d / "fifo").c_str(), 0600); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh folder per case keeps trees apart and keeps the tree's parent inside it, so ".."
    // links point somewhere that exists.
    temp_dir dir;
    // bin is made for every case because the accepted case places a link at bin/lib.
    fs::create_directories(dir.path() / "tree/bin");
    c.make(dir.path() / "tree");
    if (c.accepted) {
      EXPECT_NO_THROW(check_unpacked_tree(dir.path() / "tree"));
    } else {
      EXPECT_THROW(check_unpacked_tree(dir.path() / "tree"), UpdateError);
    }
  }
}

}  // namespace
}  // namespace tandor::updater
