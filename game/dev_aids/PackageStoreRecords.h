/*
 * Describes each record once, in a Visit that pairs every field with its key, so the same list
 * serves reading and writing. Records nest by value: Releases holds Release entries, each with an
 * Author and its Assets, and each Asset has its Uploader. The key strings are the contract with
 * the data; a member that Visit leaves out is not carried. Numbers and flags start at zero or
 * false and strings start empty, so a fresh record holds no undefined value.
 */
#pragma once
// The records of the publisher's editor package store: plain data in the shapes of a code-hosting service's
// replies (contents, releases, assets, accounts, errors) and the store's own designer asset. Read and written
// as JSON records like any other; nothing here fetches, downloads or installs anything.

#include "engine/storage/JsonBinding.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace PackageStore {

// Addresses grouped in their own nested object, which Content carries under the key "_links".
struct Links {
    std::string self;
    std::string git;
    std::string html;

    template <class V>
    void Visit(V& v) {
        v.Field("self", self);
        v.Field("git", git);
        v.Field("html", html);
    }
};

// One entry of a contents listing. Its kind stays the service's plain text in `type`; no value is
// checked or rejected here.
struct Content {
    std::string name;
    std::string path;
    std::string sha;
    // 64 bits, so a size above 2147483647 still fits; the other counts and ids in these records
    // are as wide.
    int64_t size = 0;
    std::string url;
    std::string html_url;
    std::string git_url;
    std::string download_url;
    std::string type;
    // The leading underscore belongs to the key, and the member keeps the same spelling.
    Links _links;

    template <class V>
    void Visit(V& v) {
        v.Field("name", name);
        v.Field("path", path);
        v.Field("sha", sha);
        v.Field("size", size);
        v.Field("url", url);
        v.Field("html_url", html_url);
        v.Field("git_url", git_url);
        v.Field("download_url", download_url);
        v.Field("type", type);
        v.Field("_links", _links);
    }
};

// Used only as a nested part of User, under the key "plan".
struct Plan {
    std::string name;
    int64_t space = 0;
    int64_t collaborators = 0;
    int64_t private_repos = 0;

    template <class V>
    void Visit(V& v) {
        v.Field("name", name);
        v.Field("space", space);
        v.Field("collaborators", collaborators);
        v.Field("private_repos", private_repos);
    }
};

// An account as the service describes it.
struct Account {
    std::string login;
    int64_t id = 0;
    std::string avatar_url;
    std::string gravatar_id;
    std::string url;
    std::string html_url;
    std::string followers_url;
    std::string following_url;
    std::string gists_url;
    std::string starred_url;
    std::string subscriptions_url;
    std::string organizations_url;
    std::string repos_url;
    std::string events_url;
    std::string received_events_url;
    std::string type;
    bool site_admin = false;

    // Author and Uploader inherit this as it is, while User has a Visit of its own that must call
    // it.
    template <class V>
    void Visit(V& v) {
        v.Field("login", login);
        v.Field("id", id);
        v.Field("avatar_url", avatar_url);
        v.Field("gravatar_id", gravatar_id);
        v.Field("url", url);
        v.Field("html_url", html_url);
        v.Field("followers_url", followers_url);
        v.Field("following_url", following_url);
        v.Field("gists_url", gists_url);
        v.Field("starred_url", starred_url);
        v.Field("subscriptions_url", subscriptions_url);
        v.Field("organizations_url", organizations_url);
        v.Field("repos_url", repos_url);
        v.Field("events_url", events_url);
        v.Field("received_events_url", received_events_url);
        v.Field("type", type);
        v.Field("site_admin", site_admin);
    }
};

// No fields of their own: both read and write with exactly Account's keys. They remain separate
// types, so an Uploader cannot be assigned to an Author by mistake.
struct Author : Account {};
struct Uploader : Account {};

// An account with its public profile.
struct User : Account {
    std::string name;
    std::string company;
    std::string blog;
    std::string location;
    std::string email;
    std::string bio;
    int64_t public_repos = 0;
    int64_t public_gists = 0;
    int64_t followers = 0;
    int64_t following = 0;
    // Times stay as the text received; nothing here parses or compares them.
    std::string created_at;
    std::string updated_at;
    Plan plan;

    template <class V>
    void Visit(V& v) {
        // User's Visit hides the inherited one, so the base has to be called by hand; without this
        // line login, id and the other account fields would be lost. It uses the same visitor, so
        // those fields sit beside the profile's and not in a nested object.
        Account::Visit(v);
        v.Field("name", name);
        v.Field("company", company);
        v.Field("blog", blog);
        v.Field("location", location);
        v.Field("email", email);
        v.Field("bio", bio);
        v.Field("public_repos", public_repos);
        v.Field("public_gists", public_gists);
        v.Field("followers", followers);
        v.Field("following", following);
        v.Field("created_at", created_at);
        v.Field("updated_at", updated_at);
        v.Field("plan", plan);
    }
};

// A file attached to a release, with the account that uploaded it nested under "uploader".
struct Asset {
    std::string url;
    int64_t id = 0;
    std::string name;
    std::string label;
    Uploader uploader;
    std::string content_type;
    std::string state;
    int64_t size = 0;
    int64_t download_count = 0;
    std::string created_at;
    std::string updated_at;
    std::string browser_download_url;

    template <class V>
    void Visit(V& v) {
        v.Field("url", url);
        v.Field("id", id);
        v.Field("name", name);
        v.Field("label", label);
        v.Field("uploader", uploader);
        v.Field("content_type", content_type);
        v.Field("state", state);
        v.Field("size", size);
        v.Field("download_count", download_count);
        v.Field("created_at", created_at);
        v.Field("updated_at", updated_at);
        v.Field("browser_download_url", browser_download_url);
    }
};

// A published or draft version with its files; `assets` may be empty.
struct Release {
    std::string url;
    int64_t id = 0;
    std::string tag_name;
    std::string name;
    std::string body;
    // Two independent flags: the record itself does not stop both from being set.
    bool draft = false;
    bool prerelease = false;
    std::string created_at;
    std::string published_at;
    Author author;
    std::vector<Asset> assets;

    template <class V>
    void Visit(V& v) {
        v.Field("url", url);
        v.Field("id", id);
        v.Field("tag_name", tag_name);
        v.Field("name", name);
        v.Field("body", body);
        v.Field("draft", draft);
        v.Field("prerelease", prerelease);
        v.Field("created_at", created_at);
        v.Field("published_at", published_at);
        v.Field("author", author);
        v.Field("assets", assets);
    }
};

// Wraps the list in an object under the key "releases", so this type describes an object with one
// field and not a bare array.
struct Releases {
    std::vector<Release> releases;

    template <class V>
    void Visit(V& v) {
        v.Field("releases", releases);
    }
};

// The shape of a failed request's reply; it has no field in common with the records above, so the
// caller must know which one it is reading.
struct ErrorMessage {
    std::string message;
    std::string documentation_url;

    template <class V>
    void Visit(V& v) {
        v.Field("message", message);
        v.Field("documentation_url", documentation_url);
    }
};

// The store's designer asset: its mode, and what it has listed and brought in (package name to version).
struct OstrelStoreData {
    bool devMode = false;
    bool isInitialized = false;
    // Holds one version per package name: storing a name again through the map's index replaces
    // its version. Iteration goes in name order, not in the order of arrival.
    std::map<std::string, std::string> downloadedPackageInfo;
    // Full Content records, nested addresses included, so the listing is saved along with the
    // asset.
    std::vector<Content> packages;

    template <class V>
    void Visit(V& v) {
        v.Field("devMode", devMode);
        v.Field("isInitialized", isInitialized);
        v.Field("downloadedPackageInfo", downloadedPackageInfo);
        v.Field("packages", packages);
    }
};

}  // namespace PackageStore
