//the memory kvproj_alloc gives a packet: blocks chained from pk->pool, released all at once with the
//packet, so that what a message's members point at needs no free of its own. A block holds many small
//allocations; a large one has a block of its own, behind the first, whose room stays in use
struct kvproj_pool_t{
	struct kvproj_pool_t	*next;
	size_t	used;
	size_t	room;
};

#define KVPROJ_POOL_ALIGN	16
#define KVPROJ_POOL_ROUND(size)	(((size) + KVPROJ_POOL_ALIGN - 1) & ~(size_t)(KVPROJ_POOL_ALIGN - 1))
//the allocations of a block begin behind its head, on an alignment any value takes
#define KVPROJ_POOL_HEAD	KVPROJ_POOL_ROUND(sizeof(struct kvproj_pool_t))
#define KVPROJ_POOL_BLOCK	4096

//a new block for an allocation of size bytes: the pool's first, or one of its own behind the first for
//a large one
static struct kvproj_pool_t *kvproj_pool_block(struct kvproj_pool_t **pool, size_t size)
{
	int	own = size > KVPROJ_POOL_BLOCK / 4;
	struct kvproj_pool_t	*block = (struct kvproj_pool_t *)malloc(KVPROJ_POOL_HEAD + (own ? size : KVPROJ_POOL_BLOCK));

	if(block == NULL)
		return NULL;
	block->used = 0;
	block->room = own ? size : KVPROJ_POOL_BLOCK;
	if(own && *pool != NULL){
		block->next = (*pool)->next;
		(*pool)->next = block;
	}else{
		block->next = *pool;
		*pool = block;
	}
	return block;
}

_declspec(dllexport) void *WINAPI kvproj_alloc(kvproj_proto_packet_t *pk, size_t size)
{
	struct kvproj_pool_t	*block;
	size_t	at;

	if(pk == NULL || size > (size_t)-1 / 2)
		return NULL;
	size = size == 0 ? KVPROJ_POOL_ALIGN : KVPROJ_POOL_ROUND(size);
	block = pk->pool;
	if(block == NULL || block->room - block->used < size){
		if((block = kvproj_pool_block(&pk->pool, size)) == NULL)
			return NULL;
	}
	at = block->used;
	block->used += size;
	return memset((char *)block + KVPROJ_POOL_HEAD + at, 0, size);
}

_declspec(dllexport) char *WINAPI kvproj_strdup(kvproj_proto_packet_t *pk, const char *text)
{
	size_t	length;
	char	*copy;

	if(text == NULL)
		return NULL;
	length = strlen(text);
	if((copy = (char *)kvproj_alloc(pk, length + 1)) != NULL)
		memcpy(copy, text, length + 1);
	return copy;
}

_declspec(dllexport) void WINAPI kvproj_release_packet(kvproj_proto_packet_t *pk)
{
	struct kvproj_pool_t	*block, *next;

	if(pk == NULL)
		return;
	for(block = pk->pool; block != NULL; block = next){
		next = block->next;
		free(block);
	}
	pk->pool = NULL;
	free(pk->attachment);
	pk->attachment = NULL;
	pk->attachment_length = 0;
	free(pk->http_head);
	pk->http_head = NULL;
}
