// SPDX-License-Identifier: Apache-2.0
/* tessaro: the WS-Security header of a SOAP message. A message going out gets
 * a wsse:Security header (mustUnderstand) with a UsernameToken, a Timestamp
 * and an XML Signature of its Body and Timestamp by an X.509 certificate's
 * key, as the settings ask; a message coming in is checked against them.
 * Canonical forms are libxml2's exclusive C14N; digests, signatures and
 * random bytes come from the platform's crypto (libcrypto on Unix, BCrypt
 * and CryptoAPI on Windows). */
#ifndef TESSARO_WSSE_H
#define TESSARO_WSSE_H

#include <stddef.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What a message carries (the bits of tessaro_wsse_t.use). */
#define TESSARO_WSSE_USERNAME_TOKEN	0x01	/* wsse:UsernameToken with user and password */
#define TESSARO_WSSE_PASSWORD_DIGEST	0x02	/* its password as Base64(SHA-1(nonce + created + password)); else as text */
#define TESSARO_WSSE_NONCE		0x04	/* its wsse:Nonce (always with a digest) */
#define TESSARO_WSSE_CREATED		0x08	/* its wsu:Created (always with a digest) */
#define TESSARO_WSSE_TIMESTAMP		0x10	/* wsu:Timestamp: Created, and Expires timestamp_seconds later */
#define TESSARO_WSSE_SIGN		0x20	/* Body and Timestamp signed with key (a Timestamp goes with it unless TIMESTAMP_OPTIONAL) */
#define TESSARO_WSSE_VERIFY		0x40	/* a message read must be signed by a certificate trust holds or issued */
#define TESSARO_WSSE_REQUIRE_USER	0x80	/* a message read must carry a UsernameToken that password_of accepts */
#define TESSARO_WSSE_REQUIRE_TIMESTAMP	0x100	/* a message read must carry a Timestamp (so must one VERIFY reads) */
#define TESSARO_WSSE_TIMESTAMP_OPTIONAL	0x200	/* VERIFY takes a signed message without a Timestamp too; SIGN adds none */
#define TESSARO_WSSE_REQUIRE_ENCRYPTED	0x400	/* a message read must come with its Body encrypted (as tessaro_wsse_meets asks it) */
#define TESSARO_WSSE_REQUIRE_ENCRYPTED_HEADERS	0x800	/* the header blocks its operation's policy names must come encrypted (as tessaro_wsse_meets asks it) */

/* The bits that put a Security header on a message going out. */
#define TESSARO_WSSE_SENT	(TESSARO_WSSE_USERNAME_TOKEN | TESSARO_WSSE_TIMESTAMP | TESSARO_WSSE_SIGN)

#define TESSARO_WSSE_RSA_SHA256		0	/* signature_method */
#define TESSARO_WSSE_RSA_SHA1		1
#define TESSARO_WSSE_DIGEST_SHA256	0	/* digest_method */
#define TESSARO_WSSE_DIGEST_SHA1	1

/* What a check of a message read found (0: it passes); each answers with the
 * fault tessaro_wsse_fault_code names. */
#define TESSARO_WSSE_INVALID		(-1)	/* wsse:InvalidSecurity: missing, malformed, unsupported */
#define TESSARO_WSSE_FAILED_CHECK	(-2)	/* wsse:FailedCheck: a digest or the signature does not match */
#define TESSARO_WSSE_EXPIRED		(-3)	/* wsu:MessageExpired: the Timestamp has expired, or is from the future */
#define TESSARO_WSSE_FAILED_AUTH	(-4)	/* wsse:FailedAuthentication: user, password or certificate refused */
#define TESSARO_WSSE_SECURITY_TOKEN	(-5)	/* wsse:InvalidSecurityToken: a token that cannot be read */
#define TESSARO_WSSE_UNSUPPORTED_ALGORITHM	(-6)	/* wsse:UnsupportedAlgorithm: a signature, digest, canonicalization or transform not taken */

#define TESSARO_WSSE_USER_LEN		255
#define TESSARO_WSSE_PASSWORD_LEN	255

/* A private key with its certificate, the certificates trusted, and the
 * nonces a server has seen. */
typedef struct tessaro_wsse_key tessaro_wsse_key_t;
typedef struct tessaro_wsse_trust tessaro_wsse_trust_t;
typedef struct tessaro_wsse_replay tessaro_wsse_replay_t;
struct tessaro_xenc;

/* The password of user into password (size bytes, ended by a 0): 0, or
 * non-zero when the user is unknown (the message fails authentication). The
 * checks of a server's workers call it side by side. */
typedef int (*tessaro_wsse_password_of_t)(void *context, const char *user, char *password, size_t size);

typedef struct tessaro_wsse {
	int	use;				/* TESSARO_WSSE_ bits; 0: no Security header */
	char	user[TESSARO_WSSE_USER_LEN + 1];
	char	password[TESSARO_WSSE_PASSWORD_LEN + 1];
	int	timestamp_seconds;		/* Expires - Created; 300 when 0 */
	int	clock_skew;			/* seconds a peer's clock may be off when checking; 300 when 0 */
	int	signature_method;		/* TESSARO_WSSE_RSA_SHA256 or _SHA1 */
	int	digest_method;			/* TESSARO_WSSE_DIGEST_SHA256 or _SHA1 */
	tessaro_wsse_key_t	*key;		/* signs (TESSARO_WSSE_SIGN); the owner frees it */
	tessaro_wsse_trust_t	*trust;		/* verifies (TESSARO_WSSE_VERIFY); the owner frees it */
	/* checking a UsernameToken (whenever one comes; TESSARO_WSSE_REQUIRE_USER: one must come): its
	 * password, as text or digest, against what password_of gives (none: refused); its Nonce refused
	 * when replay remembers it for its user (NULL: tessaro_wsse_replay_default()); its Created, and a
	 * Timestamp's, no older than freshness_seconds (and clock_skew); 0: 300, and a Timestamp with
	 * Expires until it expires. A signature a trusted certificate made is remembered in replay too,
	 * until its Timestamp expires (or is older than the freshness), and refused when it comes again */
	tessaro_wsse_password_of_t	password_of;
	void	*password_context;
	tessaro_wsse_replay_t	*replay;	/* the owner frees it */
	int	freshness_seconds;
	/* XML Encryption (tessaro_xenc.h) of the generated client and server: a message going out is
	 * encrypted for its recipient when it has one, one read is decrypted with its key (an encrypted
	 * one read without a key is refused); NULL: neither. The owner frees it */
	const struct tessaro_xenc	*encryption;
} tessaro_wsse_t;

/* The envelope xml[0..length) with the Security header the settings ask for,
 * into *out (malloc'ed, *out_length bytes, the caller frees it). 0, or -1 with
 * why (why_size bytes) saying what failed. */
int tessaro_wsse_secure(const tessaro_wsse_t *settings, const char *xml, size_t length, char **out, size_t *out_length,
	char *why, size_t why_size);

/* Checks the Security header addressed to this node (no actor or role, the
 * next one or the ultimate receiver; one for another is left alone) of the
 * envelope xml[0..length): whatever it carries is checked, whether the
 * settings ask for it or not: a Timestamp must not have expired (nor come
 * from the future), a UsernameToken must be accepted, a Signature must match
 * (and, with a trust set, be made by a certificate of it). The settings say
 * what must come: with TESSARO_WSSE_VERIFY the message must be signed by a
 * certificate of the settings' trust, the Body it holds (and the Timestamp,
 * which must come unless TESSARO_WSSE_TIMESTAMP_OPTIONAL) being what the
 * signature covers, each reference resolving to that very element. A fault (a
 * Body holding a Fault) may come unsigned when unsigned_faults is set. 0, or a
 * TESSARO_WSSE_ result with why. */
int tessaro_wsse_verify(const tessaro_wsse_t *settings, const char *xml, size_t length, int unsigned_faults,
	char *why, size_t why_size);

/* The same over the document of an envelope already parsed (it stays as it was). */
struct _xmlDoc;
int tessaro_wsse_verify_doc(const tessaro_wsse_t *settings, struct _xmlDoc *doc, int unsigned_faults, char *why, size_t why_size);

/* Who a message that passed its check comes from. */
#define TESSARO_WSSE_NAME_LEN		255
typedef struct tessaro_wsse_identity {
	char	user[TESSARO_WSSE_USER_LEN + 1];	/* the UsernameToken's user, its password accepted; "" none */
	char	subject[TESSARO_WSSE_NAME_LEN + 1];	/* the trusted signer's certificate: its subject and issuer */
	char	issuer[TESSARO_WSSE_NAME_LEN + 1];	/* ("CN=...", as the platform writes them); "" none */
	int	carried;	/* what it carried that passed: TESSARO_WSSE_VERIFY (a trusted signature), _REQUIRE_USER, _REQUIRE_TIMESTAMP,
			 * _REQUIRE_ENCRYPTED (its Body came encrypted, as its reader marks it), _REQUIRE_ENCRYPTED_HEADERS (no header
			 * block the policy of its operation encrypts came in the clear, as its reader marks it) */
} tessaro_wsse_identity_t;

/* The bits of tessaro_wsse_t.use that say what a message read must carry. */
#define TESSARO_WSSE_REQUIRED	(TESSARO_WSSE_VERIFY | TESSARO_WSSE_REQUIRE_USER | TESSARO_WSSE_REQUIRE_TIMESTAMP | TESSARO_WSSE_TIMESTAMP_OPTIONAL)

/* Whether a message that passed a check (which required nothing of it) carried what required asks
 * (TESSARO_WSSE_REQUIRED bits, as tessaro_wsse_verify takes them from the settings), as the identity
 * the check gave says: 0, or TESSARO_WSSE_INVALID with why. So a server checks whatever arrives as it
 * reads a request, and what the request's operation asks once it knows the operation. */
int tessaro_wsse_meets(int required, const tessaro_wsse_identity_t *identity, char *why, size_t why_size);

/* tessaro_wsse_verify_doc that also tells who the message is from, into *identity (emptied first). */
int tessaro_wsse_verify_identity(const tessaro_wsse_t *settings, struct _xmlDoc *doc, int unsigned_faults,
	tessaro_wsse_identity_t *identity, char *why, size_t why_size);

/* MTOM: a message sent or read as a XOP package holds each binary value as a part of its own, which
 * an xop:Include in the envelope names. A signature of such a message is over the message as XOP
 * reads it: each Include in place of the Base64 text of its part's octets. part_of gives the octets
 * the href ("cid:...") of an Include names into *bytes and *length, kept until the call it serves
 * returns: 0, or non-zero when it names no part (the message is refused). */
typedef int (*tessaro_wsse_part_of_t)(void *context, const char *href, const unsigned char **bytes, size_t *length);
typedef struct tessaro_wsse_parts {
	tessaro_wsse_part_of_t	part_of;
	void	*context;
} tessaro_wsse_parts_t;

/* tessaro_wsse_secure of the root part of a package whose parts are given (NULL: none) */
int tessaro_wsse_secure_parts(const tessaro_wsse_t *settings, const char *xml, size_t length, const tessaro_wsse_parts_t *parts,
	char **out, size_t *out_length, char *why, size_t why_size);
/* tessaro_wsse_verify_identity of the root part of a package whose parts are given (NULL: none) */
int tessaro_wsse_verify_parts(const tessaro_wsse_t *settings, struct _xmlDoc *doc, int unsigned_faults, const tessaro_wsse_parts_t *parts,
	tessaro_wsse_identity_t *identity, char *why, size_t why_size);

/* The qualified fault code of a check's result ("wsse:FailedCheck"...), with
 * the namespace its prefix stands for in *ns; NULL for 0. */
const char *tessaro_wsse_fault_code(int result, const char **ns);

/* Reads a PEM private key (encrypted with password unless NULL; on Windows
 * not encrypted) and its PEM certificate (from cert_file, or from key_file
 * when NULL); on Windows key_file may be a PFX holding both (password its
 * password). 0, or -1 with why. */
int tessaro_wsse_key_load(tessaro_wsse_key_t **key, const char *key_file, const char *cert_file, const char *password,
	char *why, size_t why_size);
void tessaro_wsse_key_free(tessaro_wsse_key_t *key);

/* Reads the PEM certificates to trust: a signer's certificate verifies when
 * it is one of them or was issued by one. 0, or -1 with why. */
int tessaro_wsse_trust_load(tessaro_wsse_trust_t **trust, const char *pem_file, char *why, size_t why_size);
void tessaro_wsse_trust_free(tessaro_wsse_trust_t *trust);

/* Memory of the nonces and signatures taken, for capacity of them at once
 * (0: TESSARO_WSSE_REPLAY_CAPACITY, 1,048,576, in 24.5 MiB: 1,747 new ones a
 * second for the 600 seconds the default window keeps one), each kept until
 * its time is up: one seen again before is refused as a replay. Each user
 * holds at most five eighths of it (tessaro_wsse_replay_share: 1,092 a second
 * for one user alone), so that one user's flood refuses that user's new
 * values, never another's; up to TESSARO_WSSE_REPLAY_USERS users hold values
 * at once. Shared by threads. 0, or -1 without memory. */
#define TESSARO_WSSE_REPLAY_CAPACITY	(1 << 20)
#define TESSARO_WSSE_REPLAY_USERS	4096
int tessaro_wsse_replay_new(tessaro_wsse_replay_t **replay, int capacity);
void tessaro_wsse_replay_free(tessaro_wsse_replay_t *replay);
/* The memory it holds, in bytes, and the most values one user holds at once. */
size_t tessaro_wsse_replay_bytes(const tessaro_wsse_replay_t *replay);
size_t tessaro_wsse_replay_share(const tessaro_wsse_replay_t *replay);
/* Remembers value[0..length) of user (NULL: of nobody in particular, with no
 * share but the whole memory) until the time until, at the time now: 0 when
 * it was not remembered yet, 1 when it was (a replay), -1 when it cannot be
 * remembered (the user's share, or the memory, is full). */
int tessaro_wsse_replay_seen_by(tessaro_wsse_replay_t *replay, const char *user, const unsigned char *value, size_t length,
	time_t until, time_t now);
/* The same for nobody in particular. */
int tessaro_wsse_replay_seen(tessaro_wsse_replay_t *replay, const unsigned char *nonce, size_t length, time_t until, time_t now);
/* The memory of the process that settings without one use (made at its first
 * need, of the default capacity); NULL without memory. */
tessaro_wsse_replay_t *tessaro_wsse_replay_default(void);

#ifdef __cplusplus
}
#endif

#endif
